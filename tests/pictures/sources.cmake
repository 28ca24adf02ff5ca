list(APPEND VARTELIX_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/metafile_corpora_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/metafile_export_test.cpp
)

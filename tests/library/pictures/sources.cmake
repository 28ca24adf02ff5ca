list(APPEND VARTELIX_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/corpora_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_checks_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/metafile_corpora_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/metafile_export_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_calls_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fifo_device_and_folder_files_test.cpp
)

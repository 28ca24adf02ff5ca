list(APPEND VARTELIX_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/bmp_reader_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bmp_rows_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bmpsuite_png_test.cpp
)

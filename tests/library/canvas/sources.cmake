list(APPEND VARTELIX_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/bmp_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lifecycle_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/swatch_test.cpp
)

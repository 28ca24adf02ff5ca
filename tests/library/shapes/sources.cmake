list(APPEND VARTELIX_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/shape_exports_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shape_pixels_test.cpp
)

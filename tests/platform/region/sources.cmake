list(APPEND VARTELIX_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/rectilinear_region_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/region_test.cpp
)

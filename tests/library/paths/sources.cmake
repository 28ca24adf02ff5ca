list(APPEND VARTELIX_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/paths_exports_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paths_random_calls_test.cpp
)

list(APPEND VARTELIX_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/clip_calls_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/path_calls_test.cpp
)

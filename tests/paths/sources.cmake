list(APPEND VARTELIX_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/clip_calls_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/path_calls_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/path_rings_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paths_exports_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paths_random_calls_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rectilinear_region_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/region_test.cpp
)

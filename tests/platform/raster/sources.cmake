list(APPEND VARTELIX_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/painter_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/polygon_fill_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stretch_test.cpp
)

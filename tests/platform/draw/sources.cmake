list(APPEND VARTELIX_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/blit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cosmetic_line_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/overlap_cost_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shape_rows_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stroke_figures_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/styled_pen_test.cpp
)

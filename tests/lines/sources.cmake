list(APPEND VARTELIX_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/line_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cosmetic_line_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/styled_pen_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/curve_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wide_pen_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stroke_figures_test.cpp
)

list(APPEND VARTELIX_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/own_tools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawing_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bezier_outlines.cpp
)

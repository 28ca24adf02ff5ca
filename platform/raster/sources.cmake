list(APPEND VXP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/painter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pixel_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/polygon_fill.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shape_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stretch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/surface.cpp
)

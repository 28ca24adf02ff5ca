list(APPEND VXP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/blit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/brushes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dib_brush.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ext_pens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/flood_fill.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gradient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/polygons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shape_spans.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stroke_figures.cpp
)
list(APPEND VXP_SOURCES ${CMAKE_CURRENT_LIST_DIR}/lines.cpp)

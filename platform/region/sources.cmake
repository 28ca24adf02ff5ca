list(APPEND VXP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/clip_sink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rectilinear.cpp
  ${CMAKE_CURRENT_LIST_DIR}/region.cpp
)

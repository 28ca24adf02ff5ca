list(APPEND VXP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/clip_calls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/path_calls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/path_region.cpp
  ${CMAKE_CURRENT_LIST_DIR}/path_reshape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/region_paint.cpp
)

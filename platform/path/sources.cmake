list(APPEND VXP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/gdi_path.cpp
  ${CMAKE_CURRENT_LIST_DIR}/path.cpp
  ${CMAKE_CURRENT_LIST_DIR}/path_fill.cpp
)

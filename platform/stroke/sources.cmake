list(APPEND VXP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/bezier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geometric.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nib.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stroker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wide_fill.cpp
)

list(APPEND VARTELIX_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/metafiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bitmaps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_gate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_lists.cpp
)

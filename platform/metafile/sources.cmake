list(APPEND VXP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/emf_bitmaps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emf_blits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emf_dib_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emf_draw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emf_gradient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emf_palettes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emf_player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emf_polytext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emf_regions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/metafile_objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wmf_bitmaps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wmf_convert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wmf_regions.cpp
)

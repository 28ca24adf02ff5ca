list(APPEND VXP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/codepage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_mapper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_cache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_calls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/glyph_probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_out.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mask_blend.cpp
)

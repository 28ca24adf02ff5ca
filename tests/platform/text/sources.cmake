list(APPEND VARTELIX_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/codepage_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mask_blend_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_layout_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_out_test.cpp
)

list(APPEND VARTELIX_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/blit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transform_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emf_player_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emf_records_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emf_pens_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wmf_records_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_choice_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stretch_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/overlap_cost_test.cpp
)

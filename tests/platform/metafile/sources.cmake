list(APPEND VARTELIX_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/emf_pens_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emf_player_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emf_records_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wmf_records_test.cpp
)

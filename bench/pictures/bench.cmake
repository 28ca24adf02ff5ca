add_executable(metafile_bench ${CMAKE_CURRENT_LIST_DIR}/metafile_bench.cpp)
target_link_libraries(metafile_bench PRIVATE vartelix_core benchmark::benchmark)
target_compile_definitions(metafile_bench PRIVATE VARTELIX_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")

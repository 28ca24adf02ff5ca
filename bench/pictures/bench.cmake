add_executable(metafile_bench ${CMAKE_CURRENT_LIST_DIR}/metafile_bench.cpp)
target_link_libraries(metafile_bench PRIVATE vartelix_core benchmark::benchmark)
target_compile_definitions(metafile_bench PRIVATE VARTELIX_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
add_executable(pictures_bench ${CMAKE_CURRENT_LIST_DIR}/pictures_bench.cpp)
target_link_libraries(pictures_bench PRIVATE vartelix_core benchmark::benchmark)
# Hostile picture files through the picture exports, each call in a process
# of its own: time and peak memory against the floor of an empty canvas.
add_executable(hostile_bench ${CMAKE_CURRENT_LIST_DIR}/hostile_bench.cpp)
target_link_libraries(hostile_bench PRIVATE vartelix_core)
target_compile_definitions(hostile_bench PRIVATE VARTELIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

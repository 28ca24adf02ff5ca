# Text benchmarks; Cairo is the yardstick for drawing and is needed only here.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
add_executable(text_bench ${CMAKE_CURRENT_LIST_DIR}/text_bench.cpp)
target_include_directories(text_bench PRIVATE ${PROJECT_SOURCE_DIR}/platform)
target_link_libraries(text_bench PRIVATE vartelix_core benchmark::benchmark PkgConfig::CAIRO)

# Cold text: a fresh process per round, timed from inside.
add_executable(cold_text_probe ${CMAKE_CURRENT_LIST_DIR}/cold_text_probe.cpp)
target_link_libraries(cold_text_probe PRIVATE vartelix_core PkgConfig::CAIRO)
add_executable(cold_text_bench ${CMAKE_CURRENT_LIST_DIR}/cold_text_bench.cpp)
target_link_libraries(cold_text_bench PRIVATE benchmark::benchmark)
target_compile_definitions(cold_text_bench PRIVATE COLD_TEXT_PROBE="$<TARGET_FILE:cold_text_probe>")
add_dependencies(cold_text_bench cold_text_probe)

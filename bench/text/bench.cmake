# Text benchmarks; Cairo is the yardstick for drawing and is needed only here.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
add_executable(text_bench ${CMAKE_CURRENT_LIST_DIR}/text_bench.cpp)
target_include_directories(text_bench PRIVATE ${PROJECT_SOURCE_DIR}/platform)
target_link_libraries(text_bench PRIVATE vartelix_core benchmark::benchmark PkgConfig::CAIRO)

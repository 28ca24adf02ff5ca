# Shapes through the exports against Cairo's image surface (antialiasing off)
# drawing the same geometry. Cairo is found here only: it is no dependency of
# the library.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO IMPORTED_TARGET cairo)
if(CAIRO_FOUND)
  add_executable(shapes_bench ${CMAKE_CURRENT_LIST_DIR}/shapes_bench.cpp)
  target_link_libraries(shapes_bench PRIVATE vartelix_core benchmark::benchmark PkgConfig::CAIRO)
  # The polygons' floor takes its runs from the platform's scan converter.
  target_include_directories(shapes_bench PRIVATE ${PROJECT_SOURCE_DIR}/platform)
else()
  message(STATUS "cairo not found: shapes_bench is not built")
endif()
if(CAIRO_FOUND)
  add_executable(growth_bench ${CMAKE_CURRENT_LIST_DIR}/growth_bench.cpp)
  target_link_libraries(growth_bench PRIVATE vartelix_core benchmark::benchmark PkgConfig::CAIRO)
endif()
add_executable(wide_outline_bench ${CMAKE_CURRENT_LIST_DIR}/wide_outline_bench.cpp)
target_link_libraries(wide_outline_bench PRIVATE vartelix_core benchmark::benchmark)

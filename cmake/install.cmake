# cmake --install: the library, its header, the command-line host, a
# pkg-config file and a CMake package (find_package(vartelix)).
include(CMakePackageConfigHelpers)

install(TARGETS vartelix EXPORT vartelixTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/vartelix.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(TARGET vartelix-run-installed)
  install(TARGETS vartelix-run-installed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
elseif(TARGET vartelix-run)
  install(TARGETS vartelix-run RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/vartelix)
install(EXPORT vartelixTargets NAMESPACE vartelix:: DESTINATION ${config_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/vartelixConfig.cmake.in
  ${PROJECT_BINARY_DIR}/vartelixConfig.cmake INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vartelixConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vartelixConfig.cmake
  ${PROJECT_BINARY_DIR}/vartelixConfigVersion.cmake DESTINATION ${config_dir})

# The pkg-config file finds the prefix from where it lies, so the tree can be
# installed with any --prefix or moved.
file(RELATIVE_PATH pc_to_prefix /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/vartelix.pc.in ${PROJECT_BINARY_DIR}/vartelix.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vartelix.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

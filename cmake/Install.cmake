# The installed package: headers, the library, a CMake package (find_package(Halvoran)) and a
# pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS halvoran EXPORT HalvoranTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/halvoran DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/platform DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/halvoran
  FILES_MATCHING PATTERN "*.h")
install(EXPORT HalvoranTargets NAMESPACE Halvoran:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Halvoran)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/HalvoranConfig.cmake.in
  ${PROJECT_BINARY_DIR}/HalvoranConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Halvoran)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/HalvoranConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/HalvoranConfig.cmake ${PROJECT_BINARY_DIR}/HalvoranConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Halvoran)

configure_file(${PROJECT_SOURCE_DIR}/cmake/halvoran.pc.in ${PROJECT_BINARY_DIR}/halvoran.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/halvoran.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The resource bundle (string tables, pictures, the icon font), installed where the library looks
# when the host names no folder of its own.
set(HALVORAN_BUNDLE_DIR ${CMAKE_INSTALL_DATADIR}/halvoran/com.halvoran.sdk)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${HALVORAN_BUNDLE_DIR}
  PATTERN README.md EXCLUDE PATTERN make-resources.py EXCLUDE)
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/foundation/ResourceBundle.cpp
  PROPERTIES COMPILE_DEFINITIONS HALVORAN_INSTALLED_RESOURCES="${CMAKE_INSTALL_FULL_DATADIR}/halvoran/com.halvoran.sdk")

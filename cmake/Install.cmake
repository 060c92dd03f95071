# The installed package: headers, the library, a CMake package (find_package(Halvoran)) and a
# pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS halvoran EXPORT HalvoranTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The public headers under one include root: the facade and its types, and beside them, at the paths
# the public headers name relative to themselves, the few platform values they show (colours, traits,
# geometry, the error value, notifications) and the meeting client's interface that a host
# implements (its render view, a view of the internal toolkit, stays declared only). No other
# internal header is installed.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/halvoran DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
foreach(_value IN ITEMS ui/values/Color.h ui/values/Geometry.h ui/values/TraitCollection.h
                        foundation/NSError.h notifications/UserNotifications.h
                        meeting/SessionSetup.h meeting/MediaRecords.h meeting/TranscriptEvent.h
                        meeting/Observers.h meeting/AudioVideoFacade.h meeting/MeetingSession.h
                        meeting/MeetingSessionFactory.h)
  get_filename_component(_dir ${_value} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/src/platform/${_value}
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/halvoran/platform/${_dir})
endforeach()

install(EXPORT HalvoranTargets NAMESPACE Halvoran:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Halvoran)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/HalvoranConfig.cmake.in
  ${PROJECT_BINARY_DIR}/HalvoranConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Halvoran)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/HalvoranConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/HalvoranConfig.cmake ${PROJECT_BINARY_DIR}/HalvoranConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Halvoran)

# pkg-config: the prefix is found from where the file lies, so the package works at whatever prefix
# it is installed (or moved) to. The libraries are named directly rather than through their own
# pkg-config files, whose --static lists ask for libraries that only their static builds need. A
# static libhalvoran cannot be linked without them, so it names them in Libs.
file(RELATIVE_PATH HALVORAN_PC_PREFIX_FROM_FILE ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig
     ${CMAKE_INSTALL_PREFIX})
set(HALVORAN_PC_DEPENDENCIES "-lcurl -lssl -lcrypto -licui18n -licuuc -licudata -lsimdjson -lpng16 \
-lxml2 -lfreetype -lcmark -lqpdf -lpixman-1 -lboost_json -lboost_url -ljpeg -lpthread")
get_target_property(_halvoran_type halvoran TYPE)
if(_halvoran_type STREQUAL "STATIC_LIBRARY")
  set(HALVORAN_PC_LIBS "${HALVORAN_PC_DEPENDENCIES}")
  set(HALVORAN_PC_LIBS_PRIVATE "")
else()
  set(HALVORAN_PC_LIBS "")
  set(HALVORAN_PC_LIBS_PRIVATE "${HALVORAN_PC_DEPENDENCIES}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/halvoran.pc.in ${PROJECT_BINARY_DIR}/halvoran.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/halvoran.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The resource bundle (string tables, pictures, the icon font), installed where the library looks
# when the host names no folder of its own.
set(HALVORAN_BUNDLE_DIR ${CMAKE_INSTALL_DATADIR}/halvoran/com.halvoran.sdk)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${HALVORAN_BUNDLE_DIR}
  PATTERN README.md EXCLUDE PATTERN make-resources.py EXCLUDE)
# The library looks for it beside its own binary first, so that the package works at whatever prefix
# it is installed (or moved) to: relative to the library's folder, or to the program's folder (bin)
# when a static library is linked into a program installed with it. The configured prefix is the
# last place tried.
file(RELATIVE_PATH _halvoran_bundle_from_library ${CMAKE_INSTALL_FULL_LIBDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/halvoran/com.halvoran.sdk)
file(RELATIVE_PATH _halvoran_bundle_from_program ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/halvoran/com.halvoran.sdk)
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/foundation/ResourceBundle.cpp
  PROPERTIES COMPILE_DEFINITIONS
  "HALVORAN_INSTALLED_RESOURCES=\"${CMAKE_INSTALL_FULL_DATADIR}/halvoran/com.halvoran.sdk\";\
HALVORAN_BUNDLE_FROM_LIBRARY=\"${_halvoran_bundle_from_library}\";\
HALVORAN_BUNDLE_FROM_PROGRAM=\"${_halvoran_bundle_from_program}\"")

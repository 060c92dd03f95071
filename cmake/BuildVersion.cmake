# The library's version and build number as one generated header, "halvoran_build/BuildVersion.h",
# read by the platform layer (the identification string and the build-number header take them from
# there) and by the tests that compare against it.
set(HALVORAN_BUILD_NUMBER "1" CACHE STRING "The library's build number, sent with every request")
set(HALVORAN_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildVersion.h.in
               ${HALVORAN_GENERATED_DIR}/halvoran_build/BuildVersion.h @ONLY)
if(TARGET halvoran_platform)  # a partial build may leave out the whole layer
  target_include_directories(halvoran_platform PRIVATE ${HALVORAN_GENERATED_DIR})
endif()
target_include_directories(halvoran_internal INTERFACE ${HALVORAN_GENERATED_DIR})

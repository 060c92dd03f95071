# Compiler settings shared by every target of the build.
set(HALVORAN_WARNINGS -Wall -Wextra -Wpedantic)
# g++ 12 reports uninitialised optionals and overlapping copies inside its own standard library when
# optimising (its known false positives); they are silenced once here, never per file.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND HALVORAN_WARNINGS -Wno-maybe-uninitialized -Wno-restrict)
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# ccache: the CI clone lives in another folder, so paths are made relative to the source root.
option(HALVORAN_CCACHE "Compile through ccache when it is installed" ON)
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND HALVORAN_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_SLOPPINESS=time_macros ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
endif()

# lld links a test program (the whole library, with its line tables) in half the time of the
# default linker.
option(HALVORAN_LLD "Link with lld when it is installed" ON)
find_program(LLD_PROGRAM ld.lld)
if(LLD_PROGRAM AND HALVORAN_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(HALVORAN_SANITIZE STREQUAL "address")
  # UndefinedBehaviorSanitizer without its null and alignment checks, which g++ places on every
  # access through a pointer or reference and which cost a third of this build's compile time:
  # AddressSanitizer stops at any access through a null pointer already, the code reads no byte
  # buffer as a wider type, and the fuzz targets (clang) keep the complete set on outside input.
  set(_san -fsanitize=address,undefined -fno-sanitize=null,alignment -fno-sanitize-recover=undefined
           -fno-omit-frame-pointer)
elseif(HALVORAN_SANITIZE STREQUAL "thread")
  set(_san -fsanitize=thread -fno-omit-frame-pointer)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ warns that ThreadSanitizer does not see fences, at every fence Asio's own implementation
    # places; the project's code places none.
    add_compile_options(-Wno-tsan)
  endif()
elseif(NOT HALVORAN_SANITIZE STREQUAL "")
  message(FATAL_ERROR "HALVORAN_SANITIZE must be address, thread or empty")
endif()
if(_san)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()

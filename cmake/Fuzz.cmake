# The fuzzing configuration (HALVORAN_FUZZ=ON, clang only): the whole library is compiled with the
# fuzzer's coverage instrumentation and AddressSanitizer + UndefinedBehaviorSanitizer, and fuzz/
# links one libFuzzer program per reader of outside input.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "HALVORAN_FUZZ needs clang (CC=clang CXX=clang++)")
endif()
if(NOT HALVORAN_SANITIZE STREQUAL "")
  message(FATAL_ERROR "HALVORAN_FUZZ brings its own sanitizers; leave HALVORAN_SANITIZE empty")
endif()
set(HALVORAN_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
add_compile_options(-fsanitize=fuzzer-no-link ${HALVORAN_FUZZ_SANITIZERS})
add_link_options(${HALVORAN_FUZZ_SANITIZERS})

# The fuzzing configuration (HALVORAN_FUZZ=ON, clang only): fuzz/ links one libFuzzer program per
# reader of outside input. On its own (HALVORAN_SANITIZE empty) the whole library is compiled with
# the fuzzer's coverage instrumentation and AddressSanitizer + UndefinedBehaviorSanitizer. Joined to
# the AddressSanitizer build (HALVORAN_SANITIZE=address), the programs are built beside the tests
# from the same objects: the layers the readers lie in get the fuzzer's edge counters alone, which
# cost little to compile and to run, and the programs' own files the whole coverage
# instrumentation and every UndefinedBehaviorSanitizer check. That serves a short run; long runs
# use the configuration of their own (scripts/fuzz).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "HALVORAN_FUZZ needs clang (CC=clang CXX=clang++)")
endif()
set(HALVORAN_FUZZ_LAYERS platform logging model net core realtime)
if(HALVORAN_SANITIZE STREQUAL "address")
  set(HALVORAN_FUZZ_LAYER_OPTIONS -fsanitize-coverage=inline-8bit-counters,pc-table)
  set(HALVORAN_FUZZ_PROGRAM_OPTIONS -fsanitize=fuzzer-no-link -fsanitize=null,alignment)
elseif(HALVORAN_SANITIZE STREQUAL "")
  set(HALVORAN_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
  add_compile_options(-fsanitize=fuzzer-no-link ${HALVORAN_FUZZ_SANITIZERS})
  add_link_options(${HALVORAN_FUZZ_SANITIZERS})
  set(HALVORAN_FUZZ_LAYER_OPTIONS "")
  set(HALVORAN_FUZZ_PROGRAM_OPTIONS "")
else()
  message(FATAL_ERROR "HALVORAN_FUZZ builds on its own or in the AddressSanitizer build (address)")
endif()

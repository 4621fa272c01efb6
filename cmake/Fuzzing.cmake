# KORVALEN_FUZZ=ON builds the libFuzzer targets of tests/fuzz. Every library
# is compiled with coverage feedback for the fuzzer and with AddressSanitizer
# and UndefinedBehaviorSanitizer, so a fault in a reader stops the fuzzer at
# the input that made it. libFuzzer comes with clang only.
option(KORVALEN_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(KORVALEN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KORVALEN_FUZZ needs clang: configure with "
                        "-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(KORVALEN_SANITIZE)
    message(FATAL_ERROR "KORVALEN_FUZZ already builds with the sanitizers; "
                        "leave KORVALEN_SANITIZE off")
  endif()
  set(KORVALEN_FUZZ_SANITIZERS address,undefined,float-cast-overflow)
  add_compile_options(-fsanitize=fuzzer-no-link,${KORVALEN_FUZZ_SANITIZERS}
                      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${KORVALEN_FUZZ_SANITIZERS})
endif()

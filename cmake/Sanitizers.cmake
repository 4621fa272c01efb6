# KORVALEN_SANITIZE=ON builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer; undefined behaviour aborts instead of warning.
# float-cast-overflow is not part of "undefined" in GCC, but a real number out
# of range of the integer it is cast to (a map coordinate turned into a pixel)
# is undefined and gives garbage, so it is checked too.
option(KORVALEN_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)

if(KORVALEN_SANITIZE)
  set(KORVALEN_SANITIZERS address,undefined,float-cast-overflow)
  add_compile_options(-fsanitize=${KORVALEN_SANITIZERS} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${KORVALEN_SANITIZERS})
endif()

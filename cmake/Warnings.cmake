# Strict warnings for the project's own targets. Call korvalen_warnings(target)
# on every target built from our sources.
option(KORVALEN_WERROR "Treat warnings as errors" ON)

add_library(korvalen_warnings INTERFACE)
target_compile_options(korvalen_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wformat=2
  -Wimplicit-fallthrough)
if(KORVALEN_WERROR)
  target_compile_options(korvalen_warnings INTERFACE -Werror)
endif()

function(korvalen_warnings target)
  target_link_libraries(${target} PRIVATE korvalen_warnings)
endfunction()

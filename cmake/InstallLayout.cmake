# Where `cmake --install` puts things. The two libraries are private to the
# programs, so they go to a folder of their own under the library folder, and
# the programs find them through a run path relative to their own place: the
# installed tree works under any prefix and can be moved whole.
include(GNUInstallDirs)

set(KORVALEN_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/korvalen)
# The program's data folder: the manual, the sample project.
set(KORVALEN_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/korvalen)
# The reverse-DNS name shared by the desktop entry, the icon and the metainfo.
set(KORVALEN_APP_ID example.valmora.Korvalen)

file(RELATIVE_PATH _korvalen_bin_to_lib
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
  ${CMAKE_INSTALL_PREFIX}/${KORVALEN_INSTALL_LIBDIR})
set(CMAKE_INSTALL_RPATH "\$ORIGIN/${_korvalen_bin_to_lib}")
unset(_korvalen_bin_to_lib)

# korvalen_install_library(target): installs a shared library into the
# private folder, without the development link (no headers are installed).
function(korvalen_install_library target)
  install(TARGETS ${target}
    LIBRARY DESTINATION ${KORVALEN_INSTALL_LIBDIR} NAMELINK_SKIP
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

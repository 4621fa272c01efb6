# `cpack -G DEB` (or `cmake --build BUILD --target package`) makes a Debian
# package of what `cmake --install` installs. Its dependencies are read from
# the programs' shared libraries by dpkg-shlibdeps (Qt's platform and SVG
# plugins come with the Qt libraries found there); only the fonts the viewer
# draws its texts with are named here, since no library pulls them in.
set(CPACK_PACKAGE_NAME korvalen)
set(CPACK_PACKAGE_VENDOR "Valmora")
set(CPACK_PACKAGE_CONTACT "Valmora <korvalen@valmora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lightweight viewer of geographic data")
set(CPACK_PACKAGE_DESCRIPTION
  "Korvalen opens map projects and layers (shapefiles, ARC/INFO coverages, CAD drawings,
images and elevation grids), selects and queries features, draws layers with renderers
and labels, prints and exports the view, and packs projects into archives. It includes
the tervex command-line tool for elevation grids and shaded relief.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://valmora.example/korvalen")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(KORVALEN_BUILD_VIEWER)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
endif()
# Let the desktop pick up the menu entry, the project types and the icon;
# the packages that own those databases run their triggers on these folders.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils, shared-mime-info, hicolor-icon-theme")

include(CPack)

# The Debian package dist/brellum_<version>_amd64.deb, made by CPack from the install
# rules (install_linux.cmake); its dependencies are those that dpkg-shlibdeps finds
# the two programs linked against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brellum)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${BRELLUM_MAINTAINER_NAME}")
set(CPACK_PACKAGE_CONTACT "${BRELLUM_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "corridors around OziExplorer tracks")
set(CPACK_PACKAGE_DESCRIPTION
  "Brellum reads a GPS track in OziExplorer's track point format (.plt),
builds a closed outline at a fixed width in metres on either side of the
track, computed on the WGS 84 ellipsoid, and writes it as a new track that
OziExplorer draws as a filled polygon.
.
This package holds the window (brellum) and the command-line program
(brellum-cli).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BRELLUM_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# `make package`: a Debian package of what `cmake --install` installs (packaging/), with its
# dependencies found from the binaries by dpkg-shlibdeps.
# The package takes what is built; building the tests first is not its business.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tilvrane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn BMP pictures into XML tile maps")
set(CPACK_PACKAGE_DESCRIPTION
    "Tilvrane turns a painted BMP picture into an XML tile-map document: every
pixel whose colour stands in a table of colour-to-item pairs becomes one tile
line with its position and item number. The package holds the window and the
command-line tool tilvrane-cli.")
set(CPACK_PACKAGE_CONTACT "Tilvrane developers <dev@tilvrane.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The platform plugins that open the window on X and Wayland; Qt's GUI library only recommends
# them, so an install without recommended packages would leave the window unable to start.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

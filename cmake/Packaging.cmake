# The Debian package: `cmake --build <dir> --target package` (`make package` uses the package
# preset, a release build without tests) packs what `cmake --install` puts in place, under /usr.
set(ORTELAN_PACKAGE_MAINTAINER "Ortelan maintainers <maintainers@ortelan.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ortelan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Ortelan developers")
set(CPACK_PACKAGE_CONTACT ${ORTELAN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Only the binary package: a source package would sweep up build folders and editor files.
set(CPACK_SOURCE_GENERATOR "")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ORTELAN_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "search online shops of scale model cars
Ortelan searches online shops of scale model cars for a phrase and gathers
every offer (article, title, price with its currency, producer, scale and
shop) into one sortable, filterable table whose links open in the browser.
The interface is in Russian, and in English for users of any other language.

The package holds the window (ortelan) and the command-line tool
(ortelan-cli), which runs the same search without the window.")

# dpkg-shlibdeps finds the libraries the programs link; what they load at run time it cannot
# see: Qt's platform plugins, the SVG icon engine for the icon, and the certificate store the
# page loader verifies shops against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, ca-certificates")
# Without qt6-wayland a Wayland session runs the window through XWayland, which still works;
# without qt6-translations-l10n Qt's own dialogs stay English in the Russian interface.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")

include(CPack)

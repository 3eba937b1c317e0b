# The Debian package (`./run package`, or `cpack -G DEB` in a build folder): everything `cmake --install` puts in
# place, under /usr, as pictosort_VERSION_amd64.deb. Its dependencies are the libraries the program, the decoder
# helper and the decoder module are linked with (dpkg-shlibdeps works them out from the binaries, with the
# versions their symbols need), and the packages of the plugins Qt loads at run time, which no binary names:
# the image formats beyond Qt's own (TIFF, WebP, ICO), the Wayland platform, SVG (the icon) and Qt's own
# translations.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pictosort)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${PICTOSORT_MAKER}")
set(CPACK_PACKAGE_CONTACT "${PICTOSORT_MAKER} <${PICTOSORT_SUPPORT_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "Look at a picture, double-click the target folder it belongs to, and Pictosort
files it there and shows the next one: a camera card or a downloads folder is sorted with one double-click or
one key per picture. It shows JPEG, PNG, GIF, BMP, TIFF, WebP, HEIC, AVIF, JPEG XL and camera RAW pictures,
files a RAW with its developed picture and sidecars, and undoes any number of filings.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside what the binaries link: Qt's plugins and translations, and the key badges' font (DejaVu Sans Mono, where
# 1, I and 0 differ).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-image-formats-plugins, qt6-wayland, libqt6svg6, qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

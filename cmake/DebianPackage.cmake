# The Debian package of everything `cmake --install` places:
#   cmake --build <build> --target package   ->  <build>/jixia_VERSION_ARCH.deb
# Library dependencies come from the binaries (dpkg-shlibdeps); the packages
# the program needs at run time without linking them are named below. The demo
# sites are not part of it: they serve with a key made in the build folder.
set(JIXIA_PACKAGE_MAINTAINER "jixia developers <developers@jixia.invalid>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jixia)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${JIXIA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "newest posts of seven Chinese forums and deal-news sites (澄屿集匣)")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/packaging/description.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Used by name, not linked: the font the windows draw with, Qt's Chinese
# button texts, the opener of web addresses, and the libraries jixia-fetch
# loads when a mode needs them (the feed server, the watch's state file and
# notifications).
set(JIXIA_LOADED_LIBRARIES "libmicrohttpd12, libsqlite3-0, libsystemd0")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-wqy-microhei, qt6-translations-l10n, xdg-utils, ${JIXIA_LOADED_LIBRARIES}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji")
if(NOT JIXIA_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${JIXIA_LOADED_LIBRARIES}")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "")
endif()

include(CPack)

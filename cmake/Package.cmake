# The .deb that scripts/package.sh makes: what `cmake --install` puts under /usr, with the Debian
# runtime packages the program links against as its dependencies.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tollkeeper)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle game about running the toll plazas of a highway")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Cars queue on parallel lanes, stop at their lane's toll gate and pay. Spend each map's money "
       "on its upgrades, tap to double the pace, and collect what the plazas earned while you were away.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(TK_PACKAGE_MAINTAINER "Tollkeeper developers <tollkeeper@example.org>"
    CACHE STRING "The Maintainer field of the .deb")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TK_PACKAGE_MAINTAINER})
# dpkg-shlibdeps names the packages of the shared libraries the program loads (SDL2 and its ttf and
# image libraries, SQLite, fmt, stb, the C++ runtime); the font is opened by path, so its package
# is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TK_WINDOW)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
endif()
include(CPack)

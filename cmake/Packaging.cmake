# `cpack -G DEB` in a build folder makes a Debian package of what `cmake --install` puts in place. The
# runtime dependencies come from the libraries the binary links (dpkg-shlibdeps, in dpkg-dev), plus the
# default font, which the game finds through fontconfig at run time.
set(CPACK_PACKAGE_NAME "tumble-isles")
set(CPACK_PACKAGE_VENDOR "The Tumble Isles developers")
set(CPACK_PACKAGE_CONTACT "The Tumble Isles developers <developers@tumbleisles.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D arena brawler on small floating islands")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Steer one character on a small floating arena, kick and push the bots off its edge and be the last "
       "one standing. Fourteen arenas played in order, then at random; progress is saved.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# A window needs a GL driver; headless play does not.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0")
set(CPACK_GENERATOR "DEB")
include(CPack)

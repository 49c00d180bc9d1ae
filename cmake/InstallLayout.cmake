# Where an installed game keeps its files: below the GNU install folders, so that a distribution's own
# layout works (Debian's games: -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games).
set(TI_APP_ID "com.tumbleisles.game")
set(TI_INSTALL_ASSETSDIR "${CMAKE_INSTALL_DATADIR}/tumble-isles/assets")
# The documents go under the package's name, not the project's.
if(CMAKE_INSTALL_DOCDIR STREQUAL "${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME}")
  set(TI_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/tumble-isles")
else()
  set(TI_INSTALL_DOCDIR "${CMAKE_INSTALL_DOCDIR}")
endif()

# The game looks for its assets from its own folder, so that an installed tree still finds them once
# moved: the path from the binary's folder to the assets, taken from the install folders as given.
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}")
  file(RELATIVE_PATH TI_ASSETS_FROM_BINDIR "${CMAKE_INSTALL_FULL_BINDIR}"
       "${CMAKE_INSTALL_FULL_DATADIR}/tumble-isles/assets")
else()
  file(RELATIVE_PATH TI_ASSETS_FROM_BINDIR "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${TI_INSTALL_ASSETSDIR}")
endif()

# The version as git tells it at build time ("v0.1.0-12-gabc1234", "-dirty" with local changes), for
# --version and the log; the release number alone outside a git checkout.
set(TI_BUILD_VERSION_FILE "${CMAKE_BINARY_DIR}/generated/BuildVersion.cpp")
add_custom_target(ti_build_version
  COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR="${PROJECT_SOURCE_DIR}" -DOUTPUT="${TI_BUILD_VERSION_FILE}"
          -DRELEASE="${PROJECT_VERSION}" -P "${PROJECT_SOURCE_DIR}/cmake/BuildVersion.cmake"
  BYPRODUCTS "${TI_BUILD_VERSION_FILE}"
  COMMENT "Reading the version from git")

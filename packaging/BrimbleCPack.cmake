# The Debian packages: `make package` builds, from a Release tree of its own,
#
#   build/package/brimble_<version>_<arch>.deb     the program, its library, menu entry,
#                                                  icons, AppStream entry, manual page
#   build/package/brimble-data_<version>_all.deb   the pictures, sounds and font
#
# one per install component (cmake/BrimbleInstall.cmake). The program's dependencies are
# worked out by dpkg-shlibdeps from the libraries the program and libbrimble.so link, so they
# name exactly the Debian runtime packages of this machine's release; it also depends on its
# data of the very same version.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program data)
set(CPACK_PACKAGE_NAME brimble)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brimble developers")
set(CPACK_PACKAGE_CONTACT "Brimble developers <brimble@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BRIMBLE_WEB_PAGE_URL}")

# Each description is its summary line, then the text (at most 80 columns a line). Written
# as one bracket argument each: CMake would split a quoted text at its ";" as a list.
# (CPACK_PACKAGE_DESCRIPTION_SUMMARY stays unset, or CPack would put it before both.)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION [=[one-tap arcade game: an egg jumps up a column of sliding nests
An egg sits in the lowest of a column of nests that slide left and right. A
tap makes it jump straight up; if the nest above is under it when it comes
down, it lands, the column scrolls down and the player scores a point. Miss,
and the game is over. The best score is kept from game to game.]=])
set(CPACK_DEBIAN_DATA_DESCRIPTION [=[one-tap arcade game: an egg jumps up a column of sliding nests (data)
The pictures of every screen profile, the sounds and the font of Brimble, a
one-tap arcade game in which an egg jumps up a column of sliding nests.]=])

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME brimble)
# libcurl, SDL2_mixer and SDL2_image are opened at run time (the first HTTP request, the audio
# device, the first JPEG or picture written), so dpkg-shlibdeps cannot see them; 7.85 brought
# the protocol lists the client sets, and 2.6 made Mix_LoadWAV and Mix_PlayChannel functions
# (SDL2_image is asked for at the same release, the one the game is tested with).
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS
    "brimble-data (= ${PROJECT_VERSION}), libcurl4 (>= 7.85.0), libsdl2-mixer-2.0-0 (>= 2.6.0), libsdl2-image-2.0-0 (>= 2.6.0)")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
# libbrimble.so ships inside the package; dpkg-shlibdeps must find it there rather than
# look for a package that provides it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_BINARY_DIR}")
set(CPACK_DEBIAN_DATA_PACKAGE_NAME brimble-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}")

# A sanitizer build links libasan and friends and runs several times slower: it must never
# become a package someone installs.
if(BRIMBLE_SANITIZE OR BRIMBLE_TSAN)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging-rules/RefuseSanitizedPackage.cmake)
  file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
    "message(FATAL_ERROR \"this build tree has sanitizers on; run `make package`, which builds \"\n"
    "                    \"the package from a Release tree of its own\")\n")
endif()

include(CPack)

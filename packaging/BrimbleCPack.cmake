# The Debian package: `make package` builds build/package/brimble_<version>_<arch>.deb from a
# Release tree of its own. Its dependencies are worked out by dpkg-shlibdeps from the
# libraries the program and libbrimble.so link, so they name exactly the Debian runtime
# packages of this machine's release.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimble)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brimble")
set(CPACK_PACKAGE_CONTACT "Brimble maintainers <brimble@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-tap arcade game: an egg jumps up a column of sliding nests")
set(CPACK_PACKAGE_DESCRIPTION
  "An egg sits in the lowest of a column of nests that slide left and right. A tap makes\n"
  "it jump straight up; if the nest above is under it when it comes down, it lands, the\n"
  "column scrolls down and the player scores a point. Miss, and the game is over.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BRIMBLE_WEB_PAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libbrimble.so ships inside the package; dpkg-shlibdeps must find it there rather than
# look for a package that provides it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_BINARY_DIR}")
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

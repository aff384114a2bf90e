# Installing Brimble: `cmake --install build --prefix DIR` and the .deb made by CPack.
#
#   bin/brimble                                   the desktop program
#   lib/brimble/libbrimble.so                     the system (private: nothing else links it)
#   share/brimble/assets/...                      the rendered assets, as in build/assets
#   share/applications/brimble.desktop            the menu entry
#   share/icons/hicolor/<N>x<N>/apps/brimble.png  the egg, at the icon theme's sizes
#
# The program finds both its library (RUNPATH) and its assets relative to its own file, so
# an installed tree works from any prefix and needs no environment variables. Those two
# relative paths are fixed here and in the program alike; keep them in step.
set(BRIMBLE_INSTALL_LIBDIR lib/brimble)
set(BRIMBLE_INSTALL_ASSETDIR share/brimble/assets)

add_subdirectory(${PROJECT_SOURCE_DIR}/packaging ${CMAKE_BINARY_DIR}/packaging-rules)

set_target_properties(brimble_desktop PROPERTIES INSTALL_RPATH "$ORIGIN/../${BRIMBLE_INSTALL_LIBDIR}")
install(TARGETS brimble_desktop RUNTIME DESTINATION bin)
install(TARGETS brimble LIBRARY DESTINATION ${BRIMBLE_INSTALL_LIBDIR})
# build/assets holds only what the game reads (the asset rules keep their files elsewhere).
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${BRIMBLE_INSTALL_ASSETDIR})
install(DIRECTORY ${BRIMBLE_ICON_ROOT}/ DESTINATION share/icons)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/brimble.desktop DESTINATION share/applications)

include(${PROJECT_SOURCE_DIR}/packaging/BrimbleCPack.cmake)

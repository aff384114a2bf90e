# Installing Brimble: `cmake --install build --prefix DIR`, and the two Debian packages CPack
# makes from the same rules. Debian's layout for games, under any prefix:
#
#   games/brimble                                    the desktop program
#   lib/games/brimble/libbrimble.so                  the system (private: nothing else links it)
#   share/games/brimble/assets/...                   pictures, sounds and font, as in build/assets
#   share/applications/brimble.desktop               the menu entry
#   share/metainfo/org.example.brimble.metainfo.xml  the software centres' entry (AppStream)
#   share/icons/hicolor/<N>x<N>/apps/brimble.png     the egg at the icon theme's sizes,
#   share/icons/hicolor/scalable/apps/brimble.svg    and drawn to any size
#   share/man/man6/brimble.6.gz                      the manual page (where help2man is)
#   share/doc/brimble/copyright, changelog.gz        licences and release history
#
# Two install components, one package each: "data" (brimble-data, architecture-independent:
# the assets) and "program" (brimble: everything else). A plain `cmake --install` installs
# both; files only a Debian package wants are EXCLUDE_FROM_ALL.
#
# The program finds its library (RUNPATH) and its assets relative to its own file, so an
# installed tree works from any prefix and needs no environment variable. Both relative
# paths are worked out here from the layout and handed to the program, so they cannot drift.
set(BRIMBLE_INSTALL_BINDIR games)
set(BRIMBLE_INSTALL_LIBDIR lib/games/brimble)
set(BRIMBLE_INSTALL_DATADIR share/games/brimble)
set(BRIMBLE_INSTALL_ASSETDIR ${BRIMBLE_INSTALL_DATADIR}/assets)
set(BRIMBLE_DESKTOP_ID brimble.desktop)
set(BRIMBLE_APPSTREAM_ID org.example.brimble)

add_subdirectory(${PROJECT_SOURCE_DIR}/packaging ${CMAKE_BINARY_DIR}/packaging-rules)

file(RELATIVE_PATH library_from_program /${BRIMBLE_INSTALL_BINDIR} /${BRIMBLE_INSTALL_LIBDIR})
file(RELATIVE_PATH assets_from_program /${BRIMBLE_INSTALL_BINDIR} /${BRIMBLE_INSTALL_ASSETDIR})
set_target_properties(brimble_desktop PROPERTIES INSTALL_RPATH "$ORIGIN/${library_from_program}")
target_compile_definitions(brimble_desktop PRIVATE
  BRIMBLE_ASSETS_FROM_PROGRAM="${assets_from_program}")

# What `make play` builds: the program and everything its install copies, so that
# `cmake --install build/play` works right after it.
add_custom_target(brimble_player)
add_dependencies(brimble_player brimble_desktop brimble_changelog brimble_icons)
if(BRIMBLE_MANUAL_ON)
  add_dependencies(brimble_player brimble_manual)
endif()

# A tree built only in part is refused before anything is copied, naming what is missing:
# an install stopped half way would leave a program without its history or its page.
set(install_inputs $<TARGET_FILE:brimble_desktop> $<TARGET_FILE:brimble>
  ${CMAKE_BINARY_DIR}/assets/common/fonts/CarterOne.ttf
  ${CMAKE_BINARY_DIR}/assets/iphone6/picture-sizes.txt ${CMAKE_BINARY_DIR}/assets/icons/brimble.png
  ${BRIMBLE_ICON_ROOT}/hicolor/scalable/apps/brimble.svg ${BRIMBLE_METAINFO_FILE}
  ${BRIMBLE_CHANGELOG_FILE})
if(BRIMBLE_MANUAL_ON)
  list(APPEND install_inputs ${BRIMBLE_MANUAL_FILE})
endif()
install(CODE "
  set(missing \"\")
  foreach(input IN ITEMS [[$<JOIN:${install_inputs},]] [[>]])
    if(NOT EXISTS \"\${input}\")
      string(APPEND missing \"\n  \${input}\")
    endif()
  endforeach()
  if(missing)
    message(FATAL_ERROR \"nothing installed: this tree lacks what the install copies:\${missing}\\n\"
                        \"build it first: cmake --build ${CMAKE_BINARY_DIR} --target brimble_player \"
                        \"(make play does)\")
  endif()")

install(TARGETS brimble_desktop RUNTIME DESTINATION ${BRIMBLE_INSTALL_BINDIR} COMPONENT program)
install(TARGETS brimble LIBRARY DESTINATION ${BRIMBLE_INSTALL_LIBDIR} COMPONENT program)
# Stripped (by cpack, or `cmake --install --strip`), the binaries also lose the compilers'
# .comment and .note sections, as Debian's own packages do: nothing reads them.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(installed [[${BRIMBLE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:brimble_desktop>]]
                      [[${BRIMBLE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:brimble>]])
      execute_process(COMMAND [[${CMAKE_OBJCOPY}]] --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${installed}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()" COMPONENT program)

# build/assets holds only what the game reads (the asset rules keep their files elsewhere);
# the font's licence is in the copyright file instead, with every other licence.
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${BRIMBLE_INSTALL_ASSETDIR}
  COMPONENT data PATTERN OFL.txt EXCLUDE)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/brimble.desktop DESTINATION share/applications
  COMPONENT program)
install(FILES ${BRIMBLE_METAINFO_FILE} DESTINATION share/metainfo COMPONENT program)
install(DIRECTORY ${BRIMBLE_ICON_ROOT}/ DESTINATION share/icons COMPONENT program)
if(BRIMBLE_MANUAL_ON)
  install(FILES ${BRIMBLE_MANUAL_FILE} DESTINATION share/man/man6 COMPONENT program)
endif()

# Debian wants the licences and the history in each package's own doc folder.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${BRIMBLE_CHANGELOG_FILE}
  DESTINATION share/doc/brimble COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${BRIMBLE_CHANGELOG_FILE}
  DESTINATION share/doc/brimble-data COMPONENT data EXCLUDE_FROM_ALL)
# Lintian's notes on what it reports and we keep on purpose, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian/brimble
  DESTINATION share/lintian/overrides COMPONENT program EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian/brimble-data
  DESTINATION share/lintian/overrides COMPONENT data EXCLUDE_FROM_ALL)

include(${PROJECT_SOURCE_DIR}/packaging/BrimbleCPack.cmake)

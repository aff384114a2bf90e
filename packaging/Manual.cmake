# The manual page brimble(6), made by help2man from the program itself:
#
#   build/packaging/manual/brimble.6.gz
#
# OPTIONS: the option lines of `brimble --help` (one option a line), so the page can never
# miss one; every other section: packaging/brimble.h2m.in. It runs the program and needs
# help2man (scripts/deps package): AUTO, the default, makes it where help2man is there and
# the build is not a cross build; `make package` asks for it (ON), so a missing help2man
# stops the package's build.
set(BRIMBLE_MANUAL AUTO CACHE STRING
  "Make the manual page from the program's --help: ON (needs help2man), OFF, or AUTO")
find_program(BRIMBLE_HELP2MAN help2man)
set(BRIMBLE_MANUAL_ON OFF PARENT_SCOPE)
if(BRIMBLE_MANUAL STREQUAL "AUTO")
  if(NOT BRIMBLE_HELP2MAN OR CMAKE_CROSSCOMPILING)
    return()
  endif()
elseif(NOT BRIMBLE_MANUAL)
  return()
elseif(CMAKE_CROSSCOMPILING)
  message(FATAL_ERROR "BRIMBLE_MANUAL runs the program it builds, which a cross build cannot")
elseif(NOT BRIMBLE_HELP2MAN)
  message(FATAL_ERROR "help2man not found: run scripts/deps package (Debian package help2man)")
endif()
set(BRIMBLE_MANUAL_ON ON PARENT_SCOPE)

set(manual_dir ${CMAKE_BINARY_DIR}/packaging/manual)
set(sections ${manual_dir}/brimble.h2m)
set(manual ${manual_dir}/brimble.6)
# A build given no web page of the game's names none.
set(BRIMBLE_MANUAL_WEB_PAGE "")
if(NOT BRIMBLE_WEB_PAGE_URL STREQUAL "")
  set(BRIMBLE_MANUAL_WEB_PAGE "The game's web page, \\fI${BRIMBLE_WEB_PAGE_URL}\\fR. ")
endif()
file(RELATIVE_PATH BRIMBLE_ASSETS_FROM_PROGRAM /${BRIMBLE_INSTALL_BINDIR} /${BRIMBLE_INSTALL_ASSETDIR})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/brimble.h2m.in ${sections} @ONLY)
# help2man runs this in the program's place, named as the program.
file(GENERATE OUTPUT ${manual_dir}/brimble INPUT ${CMAKE_CURRENT_SOURCE_DIR}/manual-help.in
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)

add_custom_command(OUTPUT ${manual}.gz
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${BRIMBLE_RELEASE_EPOCH}
          ${BRIMBLE_HELP2MAN} --section=6 --manual=Games --no-info
          --include=${sections} --output=${manual} ${manual_dir}/brimble
  COMMAND ${BRIMBLE_GZIP} --best --no-name --force ${manual}
  DEPENDS brimble_desktop ${sections} ${CMAKE_CURRENT_SOURCE_DIR}/manual-help.in
  COMMENT "Writing the manual page brimble(6)"
  VERBATIM)
add_custom_target(brimble_manual ALL DEPENDS ${manual}.gz)
set(BRIMBLE_MANUAL_FILE ${manual}.gz PARENT_SCOPE)

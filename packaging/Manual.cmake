# The manual page brimble(6), made by help2man from the program itself:
#
#   build/packaging/manual/brimble.6.gz
#
# OPTIONS: the option lines of `brimble --help` (one option a line), so the page can never
# miss one; every other section: packaging/brimble.h2m.in. Off by default, as it runs the
# program and needs help2man (scripts/deps package); `make package` turns it on.
option(BRIMBLE_MANUAL "Make the manual page from the program's --help (needs help2man)" OFF)
if(NOT BRIMBLE_MANUAL)
  return()
endif()
if(CMAKE_CROSSCOMPILING)
  message(FATAL_ERROR "BRIMBLE_MANUAL runs the program it builds, which a cross build cannot")
endif()
find_program(BRIMBLE_HELP2MAN help2man)
if(NOT BRIMBLE_HELP2MAN)
  message(FATAL_ERROR "help2man not found: run scripts/deps package (Debian package help2man)")
endif()

set(manual_dir ${CMAKE_BINARY_DIR}/packaging/manual)
set(sections ${manual_dir}/brimble.h2m)
set(manual ${manual_dir}/brimble.6)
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

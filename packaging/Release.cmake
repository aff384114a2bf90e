# packaging/changelog is the release history, in Debian's format. Its latest entry must be
# the project's version, so a version raised without its entry stops the build here; its
# date is the release date of the AppStream entry and the manual page.
#
#   build/packaging/changelog.gz   compressed as Debian wants it: best, and with no name or time
find_program(BRIMBLE_GZIP gzip REQUIRED)
set(changelog ${CMAKE_CURRENT_SOURCE_DIR}/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} changelog_lines)
list(GET changelog_lines 0 latest)
if(NOT latest MATCHES "^brimble \\(([^)]+)\\) ")
  message(FATAL_ERROR "packaging/changelog must start with an entry \"brimble (VERSION) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog's latest entry is ${CMAKE_MATCH_1}, the project is "
                      "${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}")
endif()
set(signature "")
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^ -- .+>  (.+)$")
    set(signature ${CMAKE_MATCH_1})
    break()
  endif()
endforeach()
execute_process(COMMAND date --utc --date=${signature} +%s
  OUTPUT_VARIABLE BRIMBLE_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE date_failed ERROR_QUIET)
if(date_failed OR signature STREQUAL "")
  message(FATAL_ERROR "packaging/changelog: the latest entry's \" -- NAME <ADDRESS>  DATE\" "
                      "line has no date that `date` reads")
endif()
execute_process(COMMAND date --utc --date=@${BRIMBLE_RELEASE_EPOCH} +%F
  OUTPUT_VARIABLE BRIMBLE_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

set(changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND ${CMAKE_COMMAND} -E copy ${changelog} ${CMAKE_BINARY_DIR}/packaging/changelog
  COMMAND ${BRIMBLE_GZIP} --best --no-name --force ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${changelog}
  VERBATIM)
add_custom_target(brimble_changelog ALL DEPENDS ${changelog_gz})
set(BRIMBLE_CHANGELOG_FILE ${changelog_gz} PARENT_SCOPE)
set(BRIMBLE_RELEASE_EPOCH ${BRIMBLE_RELEASE_EPOCH} PARENT_SCOPE)

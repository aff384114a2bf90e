# The AppStream entry, filled in from the build's own names:
#
#   build/packaging/<id>.metainfo.xml   id: BRIMBLE_APPSTREAM_ID (cmake/BrimbleInstall.cmake)
set(metainfo_in ${CMAKE_CURRENT_SOURCE_DIR}/brimble.metainfo.xml.in)
set(metainfo ${CMAKE_BINARY_DIR}/packaging/${BRIMBLE_APPSTREAM_ID}.metainfo.xml)

# A software centre shows the screenshots from the web page; they are the README's pictures,
# so each one named must be among them.
file(READ ${metainfo_in} metainfo_text)
string(REGEX MATCHALL "screenshots/[^<]+</image>" shots "${metainfo_text}")
if(NOT shots)
  message(FATAL_ERROR "packaging/brimble.metainfo.xml.in names no screenshot")
endif()
foreach(shot IN LISTS shots)
  string(REGEX REPLACE "</image>$" "" shot "${shot}")
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/docs/${shot})
    message(FATAL_ERROR "packaging/brimble.metainfo.xml.in shows ${shot}, which is not in "
                        "docs/screenshots")
  endif()
endforeach()

# A software centre takes the home page and the screenshots as web addresses only: a build
# without a page of the game's own names neither, rather than addresses that lead nowhere.
if(BRIMBLE_WEB_PAGE_URL STREQUAL "")
  string(REGEX REPLACE "\n  <url type=\"homepage\">[^\n]*" "" metainfo_text "${metainfo_text}")
  string(REGEX REPLACE "\n  <screenshots>.*</screenshots>" "" metainfo_text "${metainfo_text}")
endif()
# BRIMBLE_RELEASE_DATE comes from Release.cmake. Written only when it changes.
file(CONFIGURE OUTPUT ${metainfo} CONTENT "${metainfo_text}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${metainfo_in})
set(BRIMBLE_METAINFO_FILE ${metainfo} PARENT_SCOPE)

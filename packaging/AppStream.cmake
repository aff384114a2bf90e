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

# BRIMBLE_RELEASE_DATE comes from Release.cmake.
configure_file(${metainfo_in} ${metainfo} @ONLY)
set(BRIMBLE_METAINFO_FILE ${metainfo} PARENT_SCOPE)

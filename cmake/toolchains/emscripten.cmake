# Builds Brimble for the browser (WebAssembly) with Debian's emscripten, against the
# libraries that scripts/deps-web builds from Debian's sources into a prefix of their own.
#
#   cmake -S . -B build/web -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/emscripten.cmake
#         [-DBRIMBLE_WEB_PREFIX=DIR]
#
# The prefix holds static libraries only, each with its pkg-config file (and CMake package
# where the library installs one): SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, libpng,
# libdeflate, libjpeg, FreeType, zlib, Ogg, Vorbis and SQLite, none with threads.
# Emscripten's own ports (-sUSE_SDL=2 and the like) download at build time and are not used.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(BRIMBLE_WEB_PREFIX /var/cache/brimble/web-emscripten-${EMSCRIPTEN_VERSION}
    CACHE PATH "The web libraries of scripts/deps-web")
# try_compile projects read this file again and need the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRIMBLE_WEB_PREFIX)
if(NOT EXISTS ${BRIMBLE_WEB_PREFIX}/.brimble-web)
  message(FATAL_ERROR "No web libraries at ${BRIMBLE_WEB_PREFIX}: run scripts/deps-web")
endif()

# Libraries, headers and packages come from the prefix (or emscripten's own system root,
# which Emscripten.cmake has put on the list), never from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH ${BRIMBLE_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${BRIMBLE_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${BRIMBLE_WEB_PREFIX}/lib/pkgconfig)
unset(ENV{PKG_CONFIG_PATH})
# Every library is static, so a target needs what its libraries link too (their
# Libs.private and Requires.private): pkg_check_modules asks with --static.
set(PKG_CONFIG_ARGN --static CACHE STRING "Arguments for pkg-config: the prefix is static")

# A link runs emscripten's JavaScript passes, which need acorn from Debian's node-acorn; a
# Node.js not built by Debian does not look in Debian's module folder.
set(_brimble_node_path /usr/share/nodejs)
if(DEFINED ENV{NODE_PATH})
  string(APPEND _brimble_node_path ":$ENV{NODE_PATH}")
endif()
set(ENV{NODE_PATH} ${_brimble_node_path})
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=${_brimble_node_path})
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${_brimble_node_path})

# What a build runs of its own output (configure checks, tests) runs under Node.js. This
# emscripten's output fetches its wasm through fetch() whenever there is one, and Node.js
# 18 and later have one that takes no file path: it is turned off.
find_program(BRIMBLE_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRIMBLE_NODE} --no-experimental-fetch)

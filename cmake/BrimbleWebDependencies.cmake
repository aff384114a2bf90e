# The page's dependencies: every library from the web prefix of scripts/deps-web (the
# toolchain file points pkg-config and find_* there), static and without threads. No libcurl
# (HTTP goes through the browser's fetch) and no JVM: the JNI entry points compile against
# the plain header of android-libnativehelper-dev, nothing calls them, and the linker drops
# them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
add_library(SQLite::SQLite3 ALIAS PkgConfig::SQLITE3)
find_path(UTF8CPP_INCLUDE_DIR utf8.h PATH_SUFFIXES utf8cpp REQUIRED)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(CURL::libcurl INTERFACE IMPORTED)
find_path(BRIMBLE_JNI_INCLUDE_DIR jni.h PATHS /usr/include/android/nativehelper
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT BRIMBLE_JNI_INCLUDE_DIR)
  message(FATAL_ERROR "jni.h not found: run scripts/deps play (Debian package android-libnativehelper-dev)")
endif()
add_library(JNI::JNI INTERFACE IMPORTED)
target_include_directories(JNI::JNI INTERFACE ${BRIMBLE_JNI_INCLUDE_DIR})

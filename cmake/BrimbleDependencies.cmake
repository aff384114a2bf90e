# Every dependency is a Debian package; scripts/deps installs whatever is missing. The
# page's are built from Debian's sources by scripts/deps-web.
if(EMSCRIPTEN)
  include(BrimbleWebDependencies)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(utf8cpp CONFIG QUIET)
find_path(UTF8CPP_INCLUDE_DIR utf8.h PATH_SUFFIXES utf8cpp REQUIRED)
find_package(RapidJSON CONFIG QUIET)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
# The JNI entry and bridges compile against jni.h and call the VM only through the tables it
# hands over, so the library links no libjvm. A JDK's JNI is used when there is one (the
# tests need its VM anyway); without one, a build without tests takes the header of
# Debian's android-libnativehelper-dev, which is all the game needs to build.
if(BRIMBLE_BUILD_TESTS)
  # The tests host a JVM; the AWT library is never used (and a headless JDK, such as the
  # arm64 sysroot's, has none).
  find_package(JNI REQUIRED COMPONENTS JVM)
else()
  find_package(JNI QUIET COMPONENTS JVM)
  if(NOT TARGET JNI::JNI)
    find_path(BRIMBLE_JNI_INCLUDE_DIR jni.h PATHS /usr/include/android/nativehelper NO_DEFAULT_PATH)
    if(NOT BRIMBLE_JNI_INCLUDE_DIR)
      message(FATAL_ERROR "jni.h not found: run scripts/deps play (Debian package "
                          "android-libnativehelper-dev) or install a JDK")
    endif()
    add_library(JNI::JNI INTERFACE IMPORTED)
    target_include_directories(JNI::JNI INTERFACE ${BRIMBLE_JNI_INCLUDE_DIR})
    message(STATUS "JNI: no JDK; building against ${BRIMBLE_JNI_INCLUDE_DIR}/jni.h")
  endif()
endif()
if(BRIMBLE_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(BRIMBLE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Cross-builds Brimble for 64-bit ARM Linux (aarch64, the phones' processor) on an amd64
# Debian machine: Debian's cross compiler, the arm64 libraries of a sysroot that
# scripts/deps-arm64 makes, and qemu-user to run what was built (ctest, test discovery).
#
#   cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
#         [-DBRIMBLE_SYSROOT=DIR]
#
# Programs the build runs itself (rsvg-convert, optipng, javac, bash) are the build machine's own.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(BRIMBLE_SYSROOT /var/cache/brimble/sysroot-arm64 CACHE PATH "The arm64 sysroot of scripts/deps-arm64")
# try_compile projects read this file again and need the same sysroot.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRIMBLE_SYSROOT)
if(NOT EXISTS ${BRIMBLE_SYSROOT}/usr/include/SDL2/SDL.h)
  message(FATAL_ERROR "No arm64 sysroot at ${BRIMBLE_SYSROOT}: run scripts/deps-arm64")
endif()
set(CMAKE_SYSROOT ${BRIMBLE_SYSROOT})

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${CMAKE_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} ${CMAKE_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig)
# The arm64 JDK of the sysroot gives the JNI headers and the JVM a test hosts. Named here
# rather than through JAVA_HOME, which would also make FindJava pick the sysroot's javac (an
# arm64 program) over the build machine's.
set(_target_jdk ${CMAKE_SYSROOT}/usr/lib/jvm/java-17-openjdk-arm64)
set(JAVA_INCLUDE_PATH ${_target_jdk}/include CACHE PATH "jni.h of the arm64 JDK")
set(JAVA_INCLUDE_PATH2 ${_target_jdk}/include/linux CACHE PATH "jni_md.h of the arm64 JDK")
set(JAVA_JVM_LIBRARY ${_target_jdk}/lib/server/libjvm.so CACHE FILEPATH "The arm64 JVM")

# The sysroot is also where the emulated programs find their loader and libraries.
# Tests hand the emulator to posix_spawn, which wants a full path.
find_program(BRIMBLE_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRIMBLE_QEMU_AARCH64} -L ${CMAKE_SYSROOT})

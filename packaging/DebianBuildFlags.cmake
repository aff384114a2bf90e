# Initial cache of the package's build tree (`cmake -C packaging/DebianBuildFlags.cmake`):
# the compiler and linker flags Debian builds its own packages with, from dpkg-buildflags,
# with every hardening feature on: _FORTIFY_SOURCE, the stack protector, read-only
# relocations bound at load time (relro + bindnow), position-independent executables.
# The build type's flags (Release: -O3 -DNDEBUG) come after these.
set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND dpkg-buildflags --get ${kind}
    OUTPUT_VARIABLE debian_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(CMAKE_C_FLAGS "${debian_CPPFLAGS} ${debian_CFLAGS}" CACHE STRING "dpkg-buildflags" FORCE)
set(CMAKE_CXX_FLAGS "${debian_CPPFLAGS} ${debian_CXXFLAGS}" CACHE STRING "dpkg-buildflags" FORCE)
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS "${debian_LDFLAGS}" CACHE STRING "dpkg-buildflags" FORCE)
endforeach()

# How quickly a tree builds again, without changing what it builds.

# A second build of the same sources (a clean tree, another branch, the same tree after a
# `touch`) takes each object from ccache's store when ccache is installed. Its depend mode
# hashes the headers the compiler lists (-MD) instead of running the preprocessor first,
# which made a first build 5 % slower. A tree configured with a launcher of its own keeps it.
if(BRIMBLE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(BRIMBLE_CCACHE_PROGRAM ccache)
  find_program(BRIMBLE_ENV_PROGRAM env)
  if(BRIMBLE_CCACHE_PROGRAM AND BRIMBLE_ENV_PROGRAM)
    # The test programs' precompiled header is cached only where ccache is told that no
    # source reads the clock (__TIME__) and that the header's macros need no hashing of their own.
    set(_launcher ${BRIMBLE_ENV_PROGRAM} CCACHE_DEPEND=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${BRIMBLE_CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
  endif()
endif()

# The test tree links some sixty programs again after every change of the engine; mold and
# lld do it in half the time of the system's linker. Whichever the compiler takes is used,
# and the system's linker where neither works.
if(BRIMBLE_FAST_LINK)
  include(CheckLinkerFlag)
  foreach(_linker mold lld)
    check_linker_flag(CXX -fuse-ld=${_linker} BRIMBLE_LINKS_WITH_${_linker})
    if(BRIMBLE_LINKS_WITH_${_linker})
      add_link_options(-fuse-ld=${_linker})
      break()
    endif()
  endforeach()
endif()

# brimble_test_code_flags(DIRECTORY)
# Gives BRIMBLE_TEST_CODE_FLAGS to every source under tests/ or bench/ of every target made
# in DIRECTORY; the sources of the engine, the game and the hosts that a test program
# compiles in keep the build type's flags, as they are what is under test, and so they do
# without the test programs' precompiled header, which is made with the tests' flags.
function(brimble_test_code_flags directory)
  get_property(_targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_target ${_targets})
    get_target_property(_type ${_target} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY" OR _type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(_sources ${_target} SOURCES)
    get_target_property(_source_dir ${_target} SOURCE_DIR)
    foreach(_source ${_sources})
      if(_source MATCHES "^\\$<")
        continue()
      endif()
      get_filename_component(_path ${_source} ABSOLUTE BASE_DIR ${_source_dir})
      if(NOT _path MATCHES "^${PROJECT_SOURCE_DIR}/(tests|bench)/")
        set_property(SOURCE ${_path} TARGET_DIRECTORY ${_target}
          PROPERTY SKIP_PRECOMPILE_HEADERS ON)
        continue()
      endif()
      if(NOT BRIMBLE_TEST_CODE_FLAGS)
        continue()
      endif()
      # Once per source, though two programs of one folder may compile it.
      get_property(_given SOURCE ${_path} TARGET_DIRECTORY ${_target}
        PROPERTY BRIMBLE_TEST_CODE_FLAGS_GIVEN)
      if(NOT _given)
        set_property(SOURCE ${_path} TARGET_DIRECTORY ${_target}
          APPEND PROPERTY COMPILE_OPTIONS ${BRIMBLE_TEST_CODE_FLAGS})
        set_property(SOURCE ${_path} TARGET_DIRECTORY ${_target}
          PROPERTY BRIMBLE_TEST_CODE_FLAGS_GIVEN TRUE)
      endif()
    endforeach()
  endforeach()
endfunction()

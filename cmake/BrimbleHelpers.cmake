# brimble_include_root(FOLDER OUT_VAR)
# An include root of FOLDER alone: a directory in the build tree holding one link, FOLDER,
# to the source folder. A target whose include directories hold it can name
# "FOLDER/base/Log.h" but nothing beside FOLDER in the repository (src/, sdk/, app/), so
# such an include does not compile. OUT_VAR gets the root's path.
function(brimble_include_root folder out_var)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${folder})
  set(link ${root}/${folder})
  file(MAKE_DIRECTORY ${root})
  if(IS_SYMLINK ${link})
    # A build tree kept while the sources moved: point the link at the sources of today.
    file(READ_SYMLINK ${link} _target)
    if(NOT _target STREQUAL ${PROJECT_SOURCE_DIR}/${folder})
      file(REMOVE ${link})
    endif()
  endif()
  if(NOT IS_SYMLINK ${link})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
  endif()
  set(${out_var} ${root} PARENT_SCOPE)
endfunction()

# Warnings apply to our own code only, never to the dependencies' headers. They stop the
# build only where BRIMBLE_WERROR asks it (the test tree): another compiler or version may
# warn where ours does not, and that should not stop a package, benchmark or fuzz build.
function(brimble_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(BRIMBLE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A cross build runs its tests under CMAKE_CROSSCOMPILING_EMULATOR. A test that starts one
# of the build's programs itself finds the emulator in BRIMBLE_TEST_EMULATOR (words separated
# by spaces); brimble_test_environment() is that variable for a test's ENVIRONMENT.
set(BRIMBLE_TEST_EMULATOR "")
if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " BRIMBLE_TEST_EMULATOR)
endif()
function(brimble_test_environment out)
  set(_variables "")
  if(BRIMBLE_TEST_EMULATOR)
    set(_variables "BRIMBLE_TEST_EMULATOR=${BRIMBLE_TEST_EMULATOR}")
  endif()
  set(${out} "${_variables}" PARENT_SCOPE)
endfunction()

# brimble_add_test(NAME SOURCES ... LIBS ... [TIMEOUT s] [LABELS ...])
# Builds one GoogleTest program from SOURCES, linked with the shared fixtures
# (tests/support), registers each of its tests with ctest, and runs them headless (SDL
# dummy video, no audio device).
function(brimble_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  brimble_warnings(${name})
  if(TARGET brimble_test_pch)
    target_precompile_headers(${name} REUSE_FROM brimble_test_pch)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} brimble_test_support
    GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT})
  # gtest_discover_tests passes a property value of several items on as separate words,
  # so ENVIRONMENT and LABELS would keep only the first. Set them after discovery instead,
  # from the list of test names the discovery script leaves behind.
  set(_environment "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;BRIMBLE_SOURCE_DIR=${PROJECT_SOURCE_DIR};BRIMBLE_BUILD_DIR=${CMAKE_BINARY_DIR};ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan-suppressions.txt:print_suppressions=0")
  brimble_test_environment(_emulation)
  list(APPEND _environment ${_emulation})
  set(_env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  set(_labels "")
  if(T_LABELS)
    set(_labels " LABELS \"${T_LABELS}\"")
  endif()
  file(WRITE ${_env_file}
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${_environment}\"${_labels})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_env_file})
endfunction()

# brimble_add_bench(NAME SOURCES ... LIBS ...)
function(brimble_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  brimble_warnings(${name})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY BRIMBLE_BENCHES ${name})
endfunction()

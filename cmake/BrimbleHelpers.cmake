# Warnings apply to our own code only, never to the dependencies' headers. They stop the
# build only where BRIMBLE_WERROR asks it (the test tree): another compiler or version may
# warn where ours does not, and that should not stop a package, benchmark or fuzz build.
function(brimble_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(BRIMBLE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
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
  set(_environment "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;BRIMBLE_SOURCE_DIR=${PROJECT_SOURCE_DIR};BRIMBLE_BUILD_DIR=${CMAKE_BINARY_DIR};ASAN_OPTIONS=detect_leaks=1")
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

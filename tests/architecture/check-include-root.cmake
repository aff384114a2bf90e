# Compiles probes against a target's include directories: every name in SEEN must be
# found, every name in HIDDEN must not, since the target's include root exposes only its
# own folder (and those of the layers below it).
#   cmake -DCOMPILER=c++ -DINCLUDES="a;b" -DSEEN="x.h" -DHIDDEN="y.h;z.h" -DWORK=dir -P this
file(MAKE_DIRECTORY ${WORK})
set(flags)
foreach(dir ${INCLUDES})
  list(APPEND flags -I${dir})
endforeach()
set(failures "")
foreach(name ${SEEN} ${HIDDEN})
  string(MAKE_C_IDENTIFIER ${name} probe)
  file(WRITE ${WORK}/${probe}.cpp "#include \"${name}\"\n")
  execute_process(COMMAND ${COMPILER} -std=c++17 -fsyntax-only ${flags} ${WORK}/${probe}.cpp
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  list(FIND SEEN ${name} seen)
  if(seen GREATER -1 AND NOT result EQUAL 0)
    string(APPEND failures "\"${name}\" should compile with these include directories:\n${output}\n")
  elseif(seen EQUAL -1 AND result EQUAL 0)
    string(APPEND failures "\"${name}\" compiles with these include directories, which must not expose it\n")
  elseif(seen EQUAL -1 AND NOT output MATCHES "No such file")
    string(APPEND failures "\"${name}\" failed for another reason than not being found:\n${output}\n")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
if(failures)
  message(FATAL_ERROR "Include directories: ${INCLUDES}\n${failures}")
endif()
message(STATUS "${SEEN} found; ${HIDDEN} hidden")

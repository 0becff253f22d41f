# The stand-in MEX host, for every build that needs one: the native tests, the
# Windows build that runs Calvorin.mexw64 under Wine, and the native reference
# for that run.
set(CALVORIN_HOST_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})

# calvorin_add_mex_host(<output dir>): libmx and libmex, shared libraries named
# as MATLAB's are (libmx.so or libmx.dll, ...), and the driver calvorin-mexhost
# that loads a MEX file by its path; targets calvorin_host_mx,
# calvorin_host_mex and calvorin_mexhost.
function(calvorin_add_mex_host output)
  set(dir ${CALVORIN_HOST_SOURCE_DIR})
  add_library(calvorin_host_mx SHARED ${dir}/mx.cpp)
  add_library(calvorin_host_mex SHARED ${dir}/mex.cpp)
  add_executable(calvorin_mexhost ${dir}/driver.cpp)
  target_link_libraries(calvorin_host_mex PRIVATE calvorin_host_mx)
  target_link_libraries(calvorin_mexhost PRIVATE calvorin_host_mx calvorin_host_mex ${CMAKE_DL_LIBS})
  set_target_properties(calvorin_host_mx PROPERTIES OUTPUT_NAME libmx PREFIX "")
  set_target_properties(calvorin_host_mex PROPERTIES OUTPUT_NAME libmex PREFIX "")
  set_target_properties(calvorin_mexhost PROPERTIES OUTPUT_NAME calvorin-mexhost)
  foreach(target calvorin_host_mx calvorin_host_mex calvorin_mexhost)
    target_include_directories(${target} PRIVATE ${dir})
    target_link_libraries(${target} PRIVATE calvorin_mex_api)
    set_target_properties(${target} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${output} RUNTIME_OUTPUT_DIRECTORY ${output})
    if(WIN32)
      # Wine has no DLL of the compiler's run time.
      target_link_options(${target} PRIVATE -static-libgcc -static-libstdc++)
    endif()
  endforeach()
endfunction()

# calvorin_host_gateway(<target> <core> <output dir> [FUNCTION <name>]
# [HOST_MEMORY] [sources...]): the gateway of the MEX-file <name> (Calvorin
# unless named) as the MATLAB deliverables build it, linked against the
# host's libmx and libmex as a plain loadable module.
function(calvorin_host_gateway target core output)
  cmake_parse_arguments(ARG "HOST_MEMORY" "FUNCTION" "" ${ARGN})
  if(NOT ARG_FUNCTION)
    set(ARG_FUNCTION Calvorin)
  endif()
  add_library(${target} MODULE ${ARG_UNPARSED_ARGUMENTS})
  if(ARG_HOST_MEMORY)
    calvorin_add_gateway(${target} FUNCTION ${ARG_FUNCTION} HOST_MEMORY)
  else()
    calvorin_add_gateway(${target} FUNCTION ${ARG_FUNCTION})
  endif()
  set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${output})
  target_link_libraries(${target} PRIVATE ${core} calvorin_host_mx calvorin_host_mex)
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()

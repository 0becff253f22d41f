# The two lists every build route reads: the core's sources
# (core/sources.txt) and the MEX-files with their gateways' sources
# (mex/mexfiles.txt). Plain text, one entry a line, '#' to the end of a line
# a comment. Usable in a project and in script mode (cmake -P); in a project,
# editing a list makes CMake configure again.
include_guard(GLOBAL)

# calvorin_read_list(<file> <variable>): the list's entries, one a line,
# without comments and surrounding blanks.
function(calvorin_read_list file variable)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  endif()
  file(STRINGS ${file} lines)
  set(entries)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line)
      list(APPEND entries "${line}")
    endif()
  endforeach()
  set(${variable} "${entries}" PARENT_SCOPE)
endfunction()

# calvorin_core_sources(<variable>): the core's sources, full paths.
function(calvorin_core_sources variable)
  get_filename_component(root ${CMAKE_CURRENT_FUNCTION_LIST_DIR} DIRECTORY)
  calvorin_read_list(${root}/core/sources.txt sources)
  list(TRANSFORM sources PREPEND ${root}/core/)
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# calvorin_mex_functions(<variable>): the MEX-files' function names, in the
# list's order (Calvorin first).
function(calvorin_mex_functions variable)
  get_filename_component(root ${CMAKE_CURRENT_FUNCTION_LIST_DIR} DIRECTORY)
  set(list ${root}/mex/mexfiles.txt)
  calvorin_read_list(${list} entries)
  set(names)
  foreach(entry IN LISTS entries)
    if(NOT entry MATCHES "^([A-Za-z][A-Za-z0-9_]*)[ \t]+[^ \t]")
      message(FATAL_ERROR "${list}: cannot read the line '${entry}'")
    endif()
    list(APPEND names ${CMAKE_MATCH_1})
  endforeach()
  set(${variable} ${names} PARENT_SCOPE)
endfunction()

# calvorin_mex_sources(<function> <variable>): that MEX-file's own sources,
# full paths, its gateway first.
function(calvorin_mex_sources function variable)
  get_filename_component(root ${CMAKE_CURRENT_FUNCTION_LIST_DIR} DIRECTORY)
  set(list ${root}/mex/mexfiles.txt)
  calvorin_read_list(${list} entries)
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "[ \t]+" ";" words "${entry}")
    list(POP_FRONT words name)
    if(name STREQUAL function)
      list(TRANSFORM words PREPEND ${root}/mex/)
      set(${variable} ${words} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${list} does not list the MEX-file ${function}")
endfunction()

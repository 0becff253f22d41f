# Reads the gateway's list of MATLAB imports (mex/matlab_imports.txt) and
# writes what each platform and test needs from it. Editing the list makes
# CMake configure again, so everything made here follows the list.
set(CALVORIN_IMPORT_LIST ${CMAKE_CURRENT_LIST_DIR}/../mex/matlab_imports.txt)
get_filename_component(CALVORIN_IMPORT_LIST ${CALVORIN_IMPORT_LIST} ABSOLUTE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CALVORIN_IMPORT_LIST})

# calvorin_matlab_imports(<library> <variable>): the functions the gateway
# calls from libmx or libmex, in the list's order.
function(calvorin_matlab_imports library variable)
  file(STRINGS ${CALVORIN_IMPORT_LIST} lines REGEX "^[a-z]")
  set(names)
  foreach(line ${lines})
    if(NOT line MATCHES "^(libmx|libmex) ([A-Za-z_][A-Za-z0-9_]*)$")
      message(FATAL_ERROR "${CALVORIN_IMPORT_LIST}: cannot read the line '${line}'")
    endif()
    if(CMAKE_MATCH_1 STREQUAL library)
      list(APPEND names ${CMAKE_MATCH_2})
    endif()
  endforeach()
  set(${variable} ${names} PARENT_SCOPE)
endfunction()

# Writes <file> only when its text changes, so nothing rebuilds needlessly.
function(calvorin_write_generated file text)
  set(old "")
  if(EXISTS ${file})
    file(READ ${file} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${file} "${text}")
  endif()
endfunction()

# calvorin_import_definitions(<dir>): libmx.def and libmex.def, from which
# dlltool makes the Windows import libraries.
function(calvorin_import_definitions dir)
  foreach(library libmx libmex)
    calvorin_matlab_imports(${library} names)
    string(REPLACE ";" "\n    " exports "${names}")
    calvorin_write_generated(${dir}/${library}.def
      "; Made from the gateway's import list.\nLIBRARY ${library}.dll\nEXPORTS\n    ${exports}\n")
  endforeach()
endfunction()

# calvorin_text_stubs(<dir> <target>): libmx.tbd and libmex.tbd for one macOS
# target triple (x86_64-macos, arm64-macos), as ld64.lld reads them.
function(calvorin_text_stubs dir target)
  foreach(library libmx libmex)
    calvorin_matlab_imports(${library} names)
    list(TRANSFORM names PREPEND "_")
    string(REPLACE ";" ", " symbols "${names}")
    calvorin_write_generated(${dir}/${library}.tbd "--- !tapi-tbd
# Made from the gateway's import list.
tbd-version: 4
targets: [ ${target} ]
install-name: '@rpath/${library}.dylib'
exports:
  - targets: [ ${target} ]
    symbols: [ ${symbols} ]
...
")
  endforeach()
endfunction()

# calvorin_stub_sources(<dir>): libmx_stub.c and libmex_stub.c, which define
# every function of the list and nothing else, for linking the Linux MEX-file
# against libraries named as MATLAB's are.
function(calvorin_stub_sources dir)
  foreach(library libmx libmex)
    calvorin_matlab_imports(${library} names)
    set(text "/* Made from the gateway's import list: link-time stand-ins only. */\n")
    foreach(name ${names})
      string(APPEND text "void ${name}(void) {}\n")
    endforeach()
    calvorin_write_generated(${dir}/${library}_stub.c "${text}")
  endforeach()
endfunction()

# calvorin_import_table(<file>): one CALVORIN_IMPORT(library, function) line
# per import, for a host that binds a MEX-file's imports itself.
function(calvorin_import_table file)
  set(text "// Made from the gateway's import list.\n")
  foreach(library libmx libmex)
    calvorin_matlab_imports(${library} names)
    foreach(name ${names})
      string(APPEND text "CALVORIN_IMPORT(${library}, ${name})\n")
    endforeach()
  endforeach()
  calvorin_write_generated(${file} "${text}")
endfunction()

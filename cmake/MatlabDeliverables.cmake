# The MATLAB deliverables of one platform per build: every MEX-file of
# mex/mexfiles.txt (Calvorin, calvorin_ranks, ...) as <name>.mexw64 (Windows
# x64, mingw-w64), <name>.mexmaci64 and <name>.mexmaca64 (macOS on Intel and
# on Apple silicon, clang + ld64.lld) or <name>.mexa64 (Linux x86-64, the
# system's g++), all from the same core library. None links against anything
# of MATLAB's: MATLAB's libraries are described by stubs made from the
# gateways' import list. Target calvorin_mex builds them all; each is
# calvorin_mex_<name>, listed in CALVORIN_MEX_TARGETS.

set(CALVORIN_PLATFORM_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CALVORIN_STUB_DIR ${CMAKE_BINARY_DIR}/stubs)
file(MAKE_DIRECTORY ${CALVORIN_STUB_DIR})

# Each platform: the MEX-file extension, MATLAB's name for the platform, and
# the release the file reports unless the build names another (for Apple
# silicon, R2023b, the first release native there).
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(platform win64 mexw64 0x2019B)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Darwin" AND CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(platform maci64 mexmaci64 0x2020A)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Darwin" AND CMAKE_SYSTEM_PROCESSOR STREQUAL "arm64")
  set(platform maca64 mexmaca64 0x2023B)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(platform glnxa64 mexa64 0x2020A)
else()
  message(FATAL_ERROR "No MATLAB deliverable for ${CMAKE_SYSTEM_NAME} on ${CMAKE_SYSTEM_PROCESSOR}")
endif()
list(GET platform 0 CALVORIN_MATLAB_PLATFORM)
list(GET platform 1 CALVORIN_MEX_SUFFIX)
list(GET platform 2 release)
set(CALVORIN_MATLAB_RELEASE ${release} CACHE STRING "MATLAB release that mexfilerequiredapiversion reports")


# MATLAB's two libraries, as each platform's linker takes them.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  # Import libraries for MATLAB's DLLs, made from generated module-definition files.
  calvorin_import_definitions(${CALVORIN_STUB_DIR})
  foreach(library libmx libmex)
    set(implib ${CALVORIN_STUB_DIR}/${library}.dll.a)
    add_custom_command(OUTPUT ${implib}
      COMMAND ${CMAKE_DLLTOOL} --input-def ${CALVORIN_STUB_DIR}/${library}.def
              --dllname ${library}.dll --output-lib ${implib}
      DEPENDS ${CALVORIN_STUB_DIR}/${library}.def
      COMMENT "Generating the import library for ${library}.dll"
      VERBATIM)
    add_custom_target(calvorin_${library}_implib DEPENDS ${implib})
    add_library(calvorin_matlab_${library} SHARED IMPORTED)
    set_target_properties(calvorin_matlab_${library} PROPERTIES IMPORTED_IMPLIB ${implib})
    add_dependencies(calvorin_matlab_${library} calvorin_${library}_implib)
  endforeach()
  set(matlab_libraries calvorin_matlab_libmx calvorin_matlab_libmex)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Darwin")
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "arm64")
    calvorin_text_stubs(${CALVORIN_STUB_DIR} arm64-macos)
  else()
    calvorin_text_stubs(${CALVORIN_STUB_DIR} x86_64-macos)
  endif()
  set(matlab_libraries ${CALVORIN_STUB_DIR}/libmx.tbd ${CALVORIN_STUB_DIR}/libmex.tbd
    ${CALVORIN_PLATFORM_DIR}/libSystem.tbd)
else()
  # Stub libraries with MATLAB's sonames, libmx.so and libmex.so.
  calvorin_stub_sources(${CALVORIN_STUB_DIR})
  foreach(library libmx libmex)
    add_library(calvorin_matlab_${library} SHARED ${CALVORIN_STUB_DIR}/${library}_stub.c)
    set_target_properties(calvorin_matlab_${library} PROPERTIES
      OUTPUT_NAME ${library} PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CALVORIN_STUB_DIR})
  endforeach()
  set(matlab_libraries calvorin_matlab_libmx calvorin_matlab_libmex)
endif()

# calvorin_matlab_mex(<function>): the MEX-file <function>.<suffix>, target
# calvorin_mex_<function>.
function(calvorin_matlab_mex function)
  set(target calvorin_mex_${function})
  set(file_name ${function}.${CALVORIN_MEX_SUFFIX})
  if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    # The module-definition file fixes the export table: the two entry
    # points, undecorated, under the file's own name.
    set(CALVORIN_MEX_FILE_NAME ${file_name})
    set(definitions ${CMAKE_BINARY_DIR}/exports/${function}.def)
    configure_file(${CALVORIN_PLATFORM_DIR}/mexfile.def.in ${definitions} @ONLY)
    add_library(${target} SHARED ${definitions})
    set_target_properties(${target} PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
      ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/implib)
    # Only the system's C run time and KERNEL32 may be left to load: no
    # libgcc_s, libstdc++ or libwinpthread DLL. No time stamp and no symbol
    # table or debugging sections (they carry the build's paths), so that the
    # same sources always link to the same file; the export table is kept.
    target_link_options(${target} PRIVATE -static-libgcc -static-libstdc++ -s -Wl,--no-insert-timestamp)
  elseif(CMAKE_SYSTEM_NAME STREQUAL "Darwin")
    # A loadable bundle, linked against text stubs only: MATLAB's two
    # libraries under @rpath and libSystem. The exported symbols list keeps
    # everything but the two entry points local. ld64.lld signs the file ad
    # hoc as it links (Apple silicon runs no unsigned code); nothing may
    # touch it after.
    set(exports ${CALVORIN_PLATFORM_DIR}/mexfile.exports)
    add_library(${target} MODULE)
    set_target_properties(${target} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
      LINK_DEPENDS "${exports};${CALVORIN_STUB_DIR}/libmx.tbd;${CALVORIN_STUB_DIR}/libmex.tbd")
    target_link_options(${target} PRIVATE -nostdlib -Wl,-exported_symbols_list,${exports})
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL "arm64")
      target_link_options(${target} PRIVATE -Wl,-adhoc_codesign)
    endif()
  else()
    # Linked as C: no libstdc++ and no libgcc_s is needed, and the core uses
    # neither. MATLAB finds its own libraries: no run path, which would also
    # carry this build's folder into the file.
    set(symbols ${CALVORIN_PLATFORM_DIR}/mexfile.map)
    add_library(${target} MODULE)
    set_target_properties(${target} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
      LINKER_LANGUAGE C
      SKIP_BUILD_RPATH ON
      LINK_DEPENDS ${symbols})
    target_link_options(${target} PRIVATE -static-libgcc -Wl,--no-undefined -Wl,--as-needed
      -Wl,--version-script=${symbols})
  endif()
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${function} PREFIX "" SUFFIX ".${CALVORIN_MEX_SUFFIX}")
  calvorin_add_gateway(${target} FUNCTION ${function} HOST_MEMORY)
  target_compile_definitions(${target} PRIVATE CALVORIN_MATLAB_RELEASE=${CALVORIN_MATLAB_RELEASE})
  target_link_libraries(${target} PRIVATE calvorin_core_bare ${matlab_libraries})
  add_dependencies(calvorin_mex ${target})
  set_property(GLOBAL APPEND PROPERTY CALVORIN_MEX_TARGETS ${target})
endfunction()

add_custom_target(calvorin_mex ALL)
calvorin_mex_functions(functions)
foreach(function ${functions})
  calvorin_matlab_mex(${function})
endforeach()

option(CALVORIN_DELIVERABLE_CHECKS "Check the deliverables and run them through their stand-in host" ON)
if(CALVORIN_DELIVERABLE_CHECKS)
  enable_testing()
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/abi ${CMAKE_BINARY_DIR}/tests/abi)
endif()

# The MATLAB deliverables, one per build: Calvorin.mexw64 (Windows x64,
# mingw-w64), Calvorin.mexmaci64 and Calvorin.mexmaca64 (macOS on Intel and on
# Apple silicon, clang + ld64.lld) and Calvorin.mexa64 (Linux x86-64, the
# system's g++). None links against anything of MATLAB's: MATLAB's libraries
# are described by stubs made from the gateway's import list.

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

  # The module-definition file fixes the export table: the two entry points,
  # undecorated, under the library name Calvorin.mexw64.
  add_library(calvorin_mex SHARED ${CALVORIN_PLATFORM_DIR}/Calvorin.def)
  set_target_properties(calvorin_mex PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/implib)
  # Only the system's C run time and KERNEL32 may be left to load: no
  # libgcc_s, libstdc++ or libwinpthread DLL. No time stamp and no symbol
  # table or debugging sections (they carry the build's paths), so that the
  # same sources always link to the same file; the export table is kept.
  target_link_options(calvorin_mex PRIVATE -static-libgcc -static-libstdc++ -s -Wl,--no-insert-timestamp)
  target_link_libraries(calvorin_mex PRIVATE calvorin_core_bare calvorin_matlab_libmx calvorin_matlab_libmex)

elseif(CMAKE_SYSTEM_NAME STREQUAL "Darwin")
  # A loadable bundle, linked against text stubs only: MATLAB's two libraries
  # under @rpath and libSystem. The exported symbols list keeps everything
  # but the two entry points local. ld64.lld signs the file ad hoc as it
  # links (Apple silicon runs no unsigned code); nothing may touch it after.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "arm64")
    calvorin_text_stubs(${CALVORIN_STUB_DIR} arm64-macos)
  else()
    calvorin_text_stubs(${CALVORIN_STUB_DIR} x86_64-macos)
  endif()
  add_library(calvorin_mex MODULE)
  set_target_properties(calvorin_mex PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    LINK_DEPENDS "${CALVORIN_PLATFORM_DIR}/Calvorin.exports;${CALVORIN_STUB_DIR}/libmx.tbd;${CALVORIN_STUB_DIR}/libmex.tbd")
  target_link_options(calvorin_mex PRIVATE -nostdlib
    -Wl,-exported_symbols_list,${CALVORIN_PLATFORM_DIR}/Calvorin.exports)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "arm64")
    target_link_options(calvorin_mex PRIVATE -Wl,-adhoc_codesign)
  endif()
  target_link_libraries(calvorin_mex PRIVATE calvorin_core_bare
    ${CALVORIN_STUB_DIR}/libmx.tbd
    ${CALVORIN_STUB_DIR}/libmex.tbd
    ${CALVORIN_PLATFORM_DIR}/libSystem.tbd)

else()
  # Linked against stub libraries with MATLAB's sonames, libmx.so and
  # libmex.so. Linked as C: no libstdc++ and no libgcc_s is needed, and the
  # core uses neither.
  calvorin_stub_sources(${CALVORIN_STUB_DIR})
  foreach(library libmx libmex)
    add_library(calvorin_matlab_${library} SHARED ${CALVORIN_STUB_DIR}/${library}_stub.c)
    set_target_properties(calvorin_matlab_${library} PROPERTIES
      OUTPUT_NAME ${library} PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CALVORIN_STUB_DIR})
  endforeach()
  add_library(calvorin_mex MODULE)
  # MATLAB finds its own libraries: no run path, which would also carry this
  # build's folder into the file.
  set_target_properties(calvorin_mex PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    LINKER_LANGUAGE C
    SKIP_BUILD_RPATH ON
    LINK_DEPENDS ${CALVORIN_PLATFORM_DIR}/Calvorin.map)
  target_link_options(calvorin_mex PRIVATE -static-libgcc -Wl,--no-undefined -Wl,--as-needed
    -Wl,--version-script=${CALVORIN_PLATFORM_DIR}/Calvorin.map)
  target_link_libraries(calvorin_mex PRIVATE calvorin_core_bare calvorin_matlab_libmx calvorin_matlab_libmex)
endif()

set_target_properties(calvorin_mex PROPERTIES OUTPUT_NAME Calvorin PREFIX "" SUFFIX ".${CALVORIN_MEX_SUFFIX}")
calvorin_add_gateway(calvorin_mex HOST_MEMORY)
target_compile_definitions(calvorin_mex PRIVATE CALVORIN_MATLAB_RELEASE=${CALVORIN_MATLAB_RELEASE})

option(CALVORIN_DELIVERABLE_CHECKS "Check the deliverable and run it through its stand-in host" ON)
if(CALVORIN_DELIVERABLE_CHECKS)
  enable_testing()
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/abi ${CMAKE_BINARY_DIR}/tests/abi)
endif()

# The MATLAB deliverables, made by the cross builds: Calvorin.mexw64 (Windows
# x64, mingw-w64) and Calvorin.mexmaci64 (macOS x86-64, clang + ld64.lld).
# Neither links against anything of MATLAB's: the MATLAB libraries are
# described by our own module-definition files and text stubs, which list only
# what the gateway calls.

set(CALVORIN_PLATFORM_DIR ${CMAKE_CURRENT_LIST_DIR})

# The release each deliverable reports, unless the build names another.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(CALVORIN_MATLAB_RELEASE 0x2019B CACHE STRING "MATLAB release that mexfilerequiredapiversion reports")
else()
  set(CALVORIN_MATLAB_RELEASE 0x2020A CACHE STRING "MATLAB release that mexfilerequiredapiversion reports")
endif()

# The gateway's sources and flags; a cross build makes nothing there itself.
add_subdirectory(${PROJECT_SOURCE_DIR}/mex ${CMAKE_BINARY_DIR}/mex)

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  # Import libraries for MATLAB's DLLs, made from our module-definition files.
  foreach(library libmx libmex)
    set(implib ${CMAKE_CURRENT_BINARY_DIR}/${library}.dll.a)
    add_custom_command(OUTPUT ${implib}
      COMMAND ${CMAKE_DLLTOOL} --input-def ${CALVORIN_PLATFORM_DIR}/${library}.def
              --dllname ${library}.dll --output-lib ${implib}
      DEPENDS ${CALVORIN_PLATFORM_DIR}/${library}.def
      COMMENT "Generating the import library for ${library}.dll"
      VERBATIM)
    add_custom_target(calvorin_${library}_implib DEPENDS ${implib})
    add_library(calvorin_matlab_${library} SHARED IMPORTED)
    set_target_properties(calvorin_matlab_${library} PROPERTIES IMPORTED_IMPLIB ${implib})
    add_dependencies(calvorin_matlab_${library} calvorin_${library}_implib)
  endforeach()

  # The module-definition file fixes the export table: the two entry points,
  # undecorated, under the library name Calvorin.mexw64.
  add_library(calvorin_mex SHARED ${CALVORIN_GATEWAY_SOURCES} ${CALVORIN_PLATFORM_DIR}/Calvorin.def)
  set_target_properties(calvorin_mex PROPERTIES
    OUTPUT_NAME Calvorin PREFIX "" SUFFIX ".mexw64"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/implib)
  # Only the system's C run time and KERNEL32 may be left to load: no
  # libgcc_s, libstdc++ or libwinpthread DLL.
  target_link_options(calvorin_mex PRIVATE -static-libgcc -static-libstdc++)
  target_link_libraries(calvorin_mex PRIVATE calvorin_core calvorin_matlab_libmx calvorin_matlab_libmex)

elseif(CMAKE_SYSTEM_NAME STREQUAL "Darwin")
  # A loadable bundle, linked against text stubs only: MATLAB's two libraries
  # under @rpath and libSystem. The exported symbols list keeps everything
  # but the two entry points local.
  add_library(calvorin_mex MODULE ${CALVORIN_GATEWAY_SOURCES})
  set_target_properties(calvorin_mex PROPERTIES
    OUTPUT_NAME Calvorin PREFIX "" SUFFIX ".mexmaci64"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    LINK_DEPENDS "${CALVORIN_PLATFORM_DIR}/Calvorin.exports")
  target_link_options(calvorin_mex PRIVATE -nostdlib
    -Wl,-exported_symbols_list,${CALVORIN_PLATFORM_DIR}/Calvorin.exports)
  target_link_libraries(calvorin_mex PRIVATE calvorin_core
    ${CALVORIN_PLATFORM_DIR}/libmx.tbd
    ${CALVORIN_PLATFORM_DIR}/libmex.tbd
    ${CALVORIN_PLATFORM_DIR}/libSystem.tbd)

else()
  message(FATAL_ERROR "No MATLAB deliverable for ${CMAKE_SYSTEM_NAME}")
endif()

target_compile_options(calvorin_mex PRIVATE ${CALVORIN_GATEWAY_FLAGS})
target_compile_definitions(calvorin_mex PRIVATE CALVORIN_MATLAB_RELEASE=${CALVORIN_MATLAB_RELEASE})
target_include_directories(calvorin_mex PRIVATE ${CALVORIN_GATEWAY_DIR})

enable_testing()
add_subdirectory(${PROJECT_SOURCE_DIR}/tests/abi ${CMAKE_BINARY_DIR}/tests/abi)

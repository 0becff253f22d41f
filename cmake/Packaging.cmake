# The release archives, made with CPack from install rules:
#   - a deliverable build: Calvorin-<version>-<platform>.zip, one folder
#     Calvorin-<version>/ with the platform's MEX-files, their help texts,
#     the functions of toolbox/, the licence, a short README.txt,
#     Contents.m and the folder examples/;
#   - the native build: the GNU Octave package calvorin-<version>.tar.gz
#     (component octave_package) and, through CPackSourceConfig.cmake, the
#     source tree as Calvorin-<version>-source.tar.gz.
# cmake -P cmake/dist.cmake runs cpack on each build.
set(CPACK_PACKAGE_NAME Calvorin)
set(CPACK_PACKAGE_VENDOR "The Calvorin developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Non-dominated sorting into Pareto fronts for MATLAB and GNU Octave")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackOptions.cmake)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)

# The help text, carrying the version.
set(CALVORIN_HELP_TEXT ${CMAKE_BINARY_DIR}/package/Calvorin.m)
configure_file(${PROJECT_SOURCE_DIR}/mex/Calvorin.m.in ${CALVORIN_HELP_TEXT} @ONLY)

if(CALVORIN_MATLAB_DELIVERABLE)
  set(folder Calvorin-${PROJECT_VERSION})
  calvorin_mex_functions(functions)
  list(TRANSFORM functions APPEND .${CALVORIN_MEX_SUFFIX})
  string(REPLACE ";" ", " CALVORIN_MEX_FILES "${functions}")
  set(CALVORIN_PLATFORM_NOTE "")
  if(CALVORIN_MATLAB_PLATFORM STREQUAL "win64")
    set(CALVORIN_PLATFORM_TITLE "on Windows x64")
    set(CALVORIN_PLATFORM_RELEASES "64-bit MATLAB on Windows, R2019b or later")
    set(CALVORIN_PLATFORM_NOTE "  MATLAB keeps a loaded MEX-file open: run \"clear Calvorin\" before\n  replacing it.\n")
  elseif(CALVORIN_MATLAB_PLATFORM STREQUAL "maca64")
    set(CALVORIN_PLATFORM_TITLE "on Apple silicon Macs")
    set(CALVORIN_PLATFORM_RELEASES "MATLAB R2023b or later running natively on a Mac with Apple\nsilicon (macOS 11 or later); MATLAB R2023a and earlier run under Rosetta\nand need the Intel archive (maci64) instead")
  elseif(CALVORIN_MATLAB_PLATFORM STREQUAL "maci64")
    set(CALVORIN_PLATFORM_TITLE "on Intel Macs")
    set(CALVORIN_PLATFORM_RELEASES "MATLAB on Intel Macs (macOS 10.9 or later), R2025b and earlier, and\nMATLAB R2023a and earlier under Rosetta on Apple silicon")
  else()
    set(CALVORIN_PLATFORM_TITLE "on Linux x86-64")
    set(CALVORIN_PLATFORM_RELEASES "MATLAB on Linux x86-64 (glibc 2.17 or later)")
  endif()
  if(CMAKE_SYSTEM_NAME STREQUAL "Darwin")
    set(CALVORIN_PLATFORM_NOTE
"  3. Files downloaded with a browser are quarantined by Gatekeeper, and
     MATLAB then cannot open them. Clear the mark once, in Terminal, from
     every file of the folder:
       xattr -r -d com.apple.quarantine /path/to/Calvorin-${PROJECT_VERSION}
     Do not strip or edit the MEX-files: macOS checks their signatures.
")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/packaging/matlab/README.txt.in ${CMAKE_BINARY_DIR}/package/README.txt @ONLY)

  # Every MEX-file of the platform.
  get_property(mex_targets GLOBAL PROPERTY CALVORIN_MEX_TARGETS)
  set(mex_files)
  foreach(target ${mex_targets})
    list(APPEND mex_files $<TARGET_FILE:${target}>)
  endforeach()
  file(GLOB toolbox CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/toolbox/*.m)
  install(FILES ${mex_files} ${CALVORIN_HELP_TEXT} ${toolbox} ${PROJECT_SOURCE_DIR}/LICENSE
    ${CMAKE_BINARY_DIR}/package/README.txt DESTINATION ${folder})
  # The examples in a folder of their own, which users add to the path to run them.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${folder}/examples)

  # Contents.m, the folder's summary for MATLAB's help and ver, from the
  # package's INDEX (cmake/Contents.cmake), with the release this file reports.
  set(contents ${CMAKE_BINARY_DIR}/package/Contents.m)
  file(GLOB help_texts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/mex/*.m.in ${PROJECT_SOURCE_DIR}/mex/*.m
    ${PROJECT_SOURCE_DIR}/examples/*.m)
  add_custom_command(OUTPUT ${contents}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${contents} -DVERSION=${PROJECT_VERSION} -DRELEASE=${CALVORIN_MATLAB_RELEASE}
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/Contents.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/Contents.cmake ${PROJECT_SOURCE_DIR}/packaging/octave/INDEX
            ${PROJECT_SOURCE_DIR}/CITATION.cff ${toolbox} ${help_texts}
    COMMENT "Writing Contents.m"
    VERBATIM)
  add_custom_target(calvorin_contents ALL DEPENDS ${contents})
  install(FILES ${contents} DESTINATION ${folder})

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME Calvorin-${PROJECT_VERSION}-${CALVORIN_MATLAB_PLATFORM})
  set(CPACK_SOURCE_GENERATOR "")
else()
  set(CPACK_GENERATOR TGZ)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL octave_package)
  set(CPACK_ARCHIVE_OCTAVE_PACKAGE_FILE_NAME calvorin-${PROJECT_VERSION})
  set(CPACK_SOURCE_GENERATOR TGZ)
  set(CPACK_SOURCE_PACKAGE_FILE_NAME Calvorin-${PROJECT_VERSION}-source)
  set(CPACK_SOURCE_IGNORE_FILES "/build/" "/build-[^/]*/" "/dist/" "/\\\\.git/" "/\\\\.git$" "__pycache__")
endif()
include(CPack)

# Gathers what MATLAB and Octave users need into one folder:
#
#   cmake [-DWINDOWS_BUILD=<dir>] [-DMACOS_BUILD=<dir>] [-DMACOS_ARM64_BUILD=<dir>]
#         [-DLINUX_BUILD=<dir>] [-DNATIVE_BUILD=<dir>] [-DDIST=<dir>] -P cmake/dist.cmake
#
# after the presets windows, macos, macos-arm64, linux and default are built
# (their build folders are the defaults). DIST defaults to dist/ in the source
# tree and is made anew.
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
foreach(setting WINDOWS_BUILD:build/windows MACOS_BUILD:build/macos MACOS_ARM64_BUILD:build/macos-arm64
                LINUX_BUILD:build/linux NATIVE_BUILD:build/default DIST:dist)
  string(REPLACE ":" ";" setting ${setting})
  list(GET setting 0 name)
  list(GET setting 1 default)
  if(NOT DEFINED ${name})
    set(${name} ${root}/${default})
  endif()
  get_filename_component(${name} ${${name}} ABSOLUTE BASE_DIR ${root})
endforeach()

set(files
  ${WINDOWS_BUILD}/Calvorin.mexw64
  ${MACOS_BUILD}/Calvorin.mexmaci64
  ${MACOS_ARM64_BUILD}/Calvorin.mexmaca64
  ${LINUX_BUILD}/Calvorin.mexa64
  ${NATIVE_BUILD}/octave/Calvorin.mex
  ${root}/mex/Calvorin.m
  ${root}/mex/build_mex.m)
foreach(file ${files})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "Missing ${file}: build the presets windows, macos, macos-arm64, linux and default first")
  endif()
endforeach()

file(REMOVE_RECURSE ${DIST})
file(MAKE_DIRECTORY ${DIST})
file(COPY ${files} DESTINATION ${DIST})
message(STATUS "Gathered into ${DIST}:")
foreach(file ${files})
  get_filename_component(name ${file} NAME)
  message(STATUS "  ${name}")
endforeach()

# Gathers the release into one folder: the loose files MATLAB and Octave
# users need (every MEX-file of every platform among them), the archives
# CPack makes from each build, and SHA256SUMS over all of them, in the form
# `sha256sum -c` reads.
#
#   cmake [-DWINDOWS_BUILD=<dir>] [-DMACOS_BUILD=<dir>] [-DMACOS_ARM64_BUILD=<dir>]
#         [-DLINUX_BUILD=<dir>] [-DNATIVE_BUILD=<dir>] [-DDIST=<dir>] -P cmake/dist.cmake
#
# after the presets windows, macos, macos-arm64, linux and default are built
# (their build folders are the defaults). DIST defaults to dist/ in the source
# tree and is made anew.
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

# Fails unless the archive's listing holds every name given after it.
function(require_listed archive listing)
  foreach(name ${ARGN})
    string(FIND "${listing}" "${name}\n" at)
    if(at LESS 0)
      message(FATAL_ERROR "${archive} lacks ${name}")
    endif()
  endforeach()
endfunction()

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
set(deliverable_builds ${WINDOWS_BUILD} ${MACOS_BUILD} ${MACOS_ARM64_BUILD} ${LINUX_BUILD})
# The functions shipped beside the MEX-file, loose and in every archive.
file(GLOB toolbox RELATIVE ${root}/toolbox ${root}/toolbox/*.m)
list(TRANSFORM toolbox PREPEND ${root}/toolbox/ OUTPUT_VARIABLE toolbox_files)
# The examples, in every archive: in the MATLAB archives' folder examples/,
# in the Octave package beside the functions (pkg load puts inst/ alone on
# the path).
file(GLOB examples RELATIVE ${root}/examples ${root}/examples/*)

# Every MEX-file of mex/mexfiles.txt, for each platform: its build and
# MATLAB's extension; the native build's Octave MEX-files beside them.
include(${CMAKE_CURRENT_LIST_DIR}/SourceLists.cmake)
calvorin_mex_functions(mex_functions)
set(platforms win64:${WINDOWS_BUILD}:mexw64 maci64:${MACOS_BUILD}:mexmaci64 maca64:${MACOS_ARM64_BUILD}:mexmaca64
  glnxa64:${LINUX_BUILD}:mexa64)
set(mex_files)
foreach(function ${mex_functions})
  foreach(platform ${platforms})
    string(REPLACE ":" ";" platform ${platform})
    list(GET platform 1 build)
    list(GET platform 2 suffix)
    list(APPEND mex_files ${build}/${function}.${suffix})
  endforeach()
  list(APPEND mex_files ${NATIVE_BUILD}/octave/${function}.mex)
endforeach()

set(files
  ${mex_files}
  ${NATIVE_BUILD}/package/Calvorin.m
  ${root}/mex/build_mex.m
  ${toolbox_files})
foreach(file ${files})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "Missing ${file}: build the presets windows, macos, macos-arm64, linux and default first")
  endif()
endforeach()

file(REMOVE_RECURSE ${DIST})
file(MAKE_DIRECTORY ${DIST})
file(COPY ${files} DESTINATION ${DIST})

# CPack, from each build's own configuration.
if(NOT CMAKE_CPACK_COMMAND)
  get_filename_component(cmake_bin ${CMAKE_COMMAND} DIRECTORY)
  set(CMAKE_CPACK_COMMAND ${cmake_bin}/cpack)
endif()
function(calvorin_cpack config)
  get_filename_component(build ${config} DIRECTORY)
  file(REMOVE_RECURSE ${build}/packages)
  execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${config} -B ${build}/packages
    WORKING_DIRECTORY ${build} RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(failed)
    message(FATAL_ERROR "cpack --config ${config} failed:\n${output}")
  endif()
  file(GLOB archives ${build}/packages/*.zip ${build}/packages/*.tar.gz)
  if(NOT archives)
    message(FATAL_ERROR "cpack --config ${config} made no archive:\n${output}")
  endif()
  file(COPY ${archives} DESTINATION ${DIST})
endfunction()
foreach(build ${deliverable_builds} ${NATIVE_BUILD})
  calvorin_cpack(${build}/CPackConfig.cmake)
endforeach()
calvorin_cpack(${NATIVE_BUILD}/CPackSourceConfig.cmake)

file(GLOB archives RELATIVE ${DIST} ${DIST}/*.zip ${DIST}/*.tar.gz)
list(SORT archives)

# Every MATLAB archive and the Octave package hold the functions, and the
# package's INDEX lists them.
file(STRINGS ${root}/CMakeLists.txt version REGEX "^project\\(Calvorin VERSION")
string(REGEX REPLACE ".*VERSION ([0-9.]+).*" "\\1" version "${version}")
foreach(archive ${archives})
  if(archive MATCHES "\\.zip$")
    set(folder Calvorin-${version}/)
    set(examples_folder ${folder}examples/)
  elseif(archive STREQUAL "calvorin-${version}.tar.gz")
    set(folder calvorin-${version}/inst/)
    set(examples_folder ${folder})
  else()
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${DIST}/${archive}
    OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot list ${archive}")
  endif()
  # Beside the functions: MATLAB's Contents.m in every zip, the package's
  # NEWS in the Octave package.
  list(TRANSFORM toolbox PREPEND ${folder} OUTPUT_VARIABLE expected)
  list(TRANSFORM examples PREPEND ${examples_folder} OUTPUT_VARIABLE shipped_examples)
  if(archive MATCHES "\\.zip$")
    list(APPEND expected ${folder}Contents.m)
  else()
    list(APPEND expected calvorin-${version}/NEWS)
  endif()
  require_listed(${archive} "${listing}" ${expected} ${shipped_examples})
endforeach()
# Every MATLAB archive holds its platform's MEX-files.
foreach(platform ${platforms})
  string(REPLACE ":" ";" platform ${platform})
  list(GET platform 0 name)
  list(GET platform 2 suffix)
  set(archive Calvorin-${version}-${name}.zip)
  list(FIND archives ${archive} at)
  if(at LESS 0)
    message(FATAL_ERROR "No ${archive} was made")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${DIST}/${archive} OUTPUT_VARIABLE listing)
  list(TRANSFORM mex_functions PREPEND Calvorin-${version}/ OUTPUT_VARIABLE mex_files)
  list(TRANSFORM mex_files APPEND .${suffix})
  require_listed(${archive} "${listing}" ${mex_files})
endforeach()
file(STRINGS ${root}/packaging/octave/INDEX index)
list(FILTER examples INCLUDE REGEX "\\.m$")
foreach(name ${toolbox} ${examples})
  string(REGEX REPLACE "\\.m$" "" name ${name})
  list(FIND index " ${name}" at)
  if(at LESS 0)
    message(FATAL_ERROR "packaging/octave/INDEX does not list ${name}")
  endif()
endforeach()
# The sums of everything gathered, the archives and the loose files alike.
file(GLOB gathered RELATIVE ${DIST} ${DIST}/*)
list(SORT gathered)
set(sums "")
foreach(name ${gathered})
  file(SHA256 ${DIST}/${name} sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${DIST}/SHA256SUMS "${sums}")

file(GLOB gathered RELATIVE ${DIST} ${DIST}/*)
list(SORT gathered)
message(STATUS "Gathered into ${DIST}:")
foreach(name ${gathered})
  message(STATUS "  ${name}")
endforeach()

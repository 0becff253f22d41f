# The GNU Octave package calvorin-<version>.tar.gz, which pkg install builds
# from its sources with the installing Octave's own mkoctfile --mex.
#
# calvorin_octave_package(<staging dir>) lays the package tree out as
# <staging dir>/calvorin-<version>/ (target calvorin_octave_package, part of
# ALL):
#   DESCRIPTION, COPYING, INDEX, post_install.m   from packaging/octave/ and LICENSE
#   inst/Calvorin.m                              the help text
#   inst/*.m                                     the functions of toolbox/
#   src/Makefile                                 builds every MEX-file
#   src/core/, src/mex/                          the core's and the gateways'
#                                                sources, as their lists name
#                                                them, the lists and headers
# It installs that tree as component octave_package to calvorin-<version>/
# (only when the component is asked for, as CPack does), and target
# calvorin_octave_package_tarball writes calvorin-<version>.tar.gz into the
# build folder (CALVORIN_OCTAVE_PACKAGE_TARBALL), also part of ALL.
include(SourceLists)
function(calvorin_octave_package staging)
  set(name calvorin-${PROJECT_VERSION})
  set(tree ${staging}/${name})
  set(templates ${PROJECT_SOURCE_DIR}/packaging/octave)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/octave_package_generated)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
    message(FATAL_ERROR "The Octave package needs LICENSE at the top of the sources (its COPYING)")
  endif()

  # A fixed date for the same sources: the last commit's, else today's
  # (SOURCE_DATE_EPOCH, when set, stands for today).
  set(CALVORIN_PACKAGE_DATE "")
  find_program(CALVORIN_GIT NAMES git)
  mark_as_advanced(CALVORIN_GIT)
  if(CALVORIN_GIT)
    execute_process(COMMAND ${CALVORIN_GIT} log -1 --format=%cs
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE CALVORIN_PACKAGE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET RESULT_VARIABLE failed)
    if(failed)
      set(CALVORIN_PACKAGE_DATE "")
    endif()
  endif()
  if(NOT CALVORIN_PACKAGE_DATE MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
    string(TIMESTAMP CALVORIN_PACKAGE_DATE "%Y-%m-%d" UTC)
  endif()
  configure_file(${templates}/DESCRIPTION.in ${generated}/DESCRIPTION @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/mex/Calvorin.m.in ${generated}/Calvorin.m @ONLY)

  # The core as the MEX-files build it and every MEX-file's sources, from
  # the lists the Makefile reads too; the core's memory comes from the host
  # (mex/hostmemory.cpp), not from the C library (core/memory.cpp).
  calvorin_core_sources(core_sources)
  set(mex_sources ${PROJECT_SOURCE_DIR}/mex/hostmemory.cpp)
  calvorin_mex_functions(functions)
  foreach(function ${functions})
    calvorin_mex_sources(${function} sources)
    list(APPEND mex_sources ${sources})
  endforeach()
  list(REMOVE_DUPLICATES mex_sources)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/core/*.h ${PROJECT_SOURCE_DIR}/mex/*.h)
  list(FILTER headers EXCLUDE REGEX "/mex/octave/")
  set(sources ${core_sources} ${mex_sources} ${headers}
    ${PROJECT_SOURCE_DIR}/core/sources.txt ${PROJECT_SOURCE_DIR}/mex/mexfiles.txt)
  set(src_files ${sources} ${templates}/Makefile)
  # Each where it stands in the sources, under src/, beside the Makefile.
  set(src_members Makefile)
  set(src_copies COMMAND ${CMAKE_COMMAND} -E copy ${templates}/Makefile ${tree}/src/Makefile)
  foreach(file ${sources})
    file(RELATIVE_PATH member ${PROJECT_SOURCE_DIR} ${file})
    get_filename_component(folder ${tree}/src/${member} DIRECTORY)
    list(APPEND src_members ${member})
    list(APPEND src_copies COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${tree}/src/${member})
  endforeach()
  set(top_files ${generated}/DESCRIPTION ${templates}/INDEX ${templates}/post_install.m)
  file(GLOB toolbox CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/toolbox/*.m)
  set(inst_files ${generated}/Calvorin.m ${toolbox})

  # The tree is made anew, so that nothing removed from the sources stays in it.
  set(stamp ${staging}/${name}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${tree}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${tree}/inst ${tree}/src
    COMMAND ${CMAKE_COMMAND} -E copy ${top_files} ${tree}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${tree}/COPYING
    COMMAND ${CMAKE_COMMAND} -E copy ${inst_files} ${tree}/inst
    ${src_copies}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${top_files} ${PROJECT_SOURCE_DIR}/LICENSE ${inst_files} ${src_files}
    COMMENT "Laying out the Octave package ${name}"
    VERBATIM)
  add_custom_target(calvorin_octave_package ALL DEPENDS ${stamp})

  install(DIRECTORY ${tree}/ DESTINATION ${name} COMPONENT octave_package EXCLUDE_FROM_ALL)

  # Members listed one by one in a fixed order, all with the package's date,
  # so that the same sources give the same archive contents.
  set(members COPYING)
  foreach(file ${top_files})
    get_filename_component(file ${file} NAME)
    list(APPEND members ${file})
  endforeach()
  foreach(file ${inst_files})
    get_filename_component(file ${file} NAME)
    list(APPEND members inst/${file})
  endforeach()
  foreach(member ${src_members})
    list(APPEND members src/${member})
  endforeach()
  list(SORT members)
  list(TRANSFORM members PREPEND ${name}/)
  set(tarball ${CMAKE_BINARY_DIR}/${name}.tar.gz)
  add_custom_command(OUTPUT ${tarball}
    COMMAND ${CMAKE_COMMAND} -E tar czf ${tarball} "--mtime=${CALVORIN_PACKAGE_DATE} 00:00:00 UTC" -- ${members}
    WORKING_DIRECTORY ${staging}
    DEPENDS ${stamp}
    COMMENT "Packing ${name}.tar.gz"
    VERBATIM)
  add_custom_target(calvorin_octave_package_tarball ALL DEPENDS ${tarball})
  set(CALVORIN_OCTAVE_PACKAGE_TARBALL ${tarball} CACHE INTERNAL "")
endfunction()

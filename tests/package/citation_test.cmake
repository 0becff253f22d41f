# CITATION.cff names the release being built: its version is the project's
# (CMakeLists.txt), and its date-released a date.
#   cmake -DCITATION=<CITATION.cff> -DVERSION=<project version> -P citation_test.cmake
file(STRINGS ${CITATION} version REGEX "^version:")
file(STRINGS ${CITATION} released REGEX "^date-released:")
if(NOT version MATCHES "^version: *\"?([^\" ]+)\"? *$" OR NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "CITATION.cff says \"${version}\"; the project's version is ${VERSION}")
endif()
if(NOT released MATCHES "^date-released: *\"?(20[0-9][0-9])-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])\"? *$")
  message(FATAL_ERROR "CITATION.cff's date-released is not a date YYYY-MM-DD: \"${released}\"")
endif()
message(STATUS "CITATION.cff: ${version}, ${released}")

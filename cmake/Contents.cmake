# Contents.m for a MATLAB archive: the folder's help summary, whose second
# line is the one MATLAB's ver reads ("% Version 1.2.1 (R2019b) 26-Dec-2026").
# The functions and their groups come from the Octave package's INDEX, so
# that one list names what ships; each function's description is the first
# line of its help text; the date is CITATION.cff's date-released.
#
#   cmake -DOUTPUT=<file> -DVERSION=<x.y.z> -DRELEASE=<0x2019B> -DSOURCE_DIR=<sources> -P cmake/Contents.cmake
#
# The help texts are looked up as toolbox/<name>.m, mex/<name>.m.in,
# mex/<name>.m or examples/<name>.m; a function without one is listed by
# its name alone.
foreach(setting OUTPUT VERSION RELEASE SOURCE_DIR)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "Contents.cmake needs -D${setting}=...")
  endif()
endforeach()
if(NOT RELEASE MATCHES "^0x(20[0-9][0-9])([AB])$")
  message(FATAL_ERROR "Contents.cmake: RELEASE ${RELEASE} is not of the form 0x2019B")
endif()
string(TOLOWER "${CMAKE_MATCH_2}" half)
set(release "R${CMAKE_MATCH_1}${half}")

file(STRINGS ${SOURCE_DIR}/CITATION.cff released REGEX "^date-released:")
if(NOT released MATCHES "^date-released: *\"?([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\"? *$")
  message(FATAL_ERROR "Contents.cmake: CITATION.cff has no date-released: YYYY-MM-DD")
endif()
set(year ${CMAKE_MATCH_1})
set(day ${CMAKE_MATCH_3})
math(EXPR month "${CMAKE_MATCH_2} - 1")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET months ${month} month)

# INDEX: "calvorin >> Title" first, then groups, each followed by its
# functions on lines that start with a blank.
file(STRINGS ${SOURCE_DIR}/packaging/octave/INDEX index)
list(POP_FRONT index title)
string(REGEX REPLACE "^[^>]*>> *" "" title "${title}")
set(text "% Calvorin: ${title}\n% Version ${VERSION} (${release}) ${day}-${month}-${year}\n")
foreach(line IN LISTS index)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^[ \t]")
    string(APPEND text "%\n% ${line}\n")
    continue()
  endif()
  string(REGEX MATCHALL "[^ \t]+" names "${line}")
  foreach(name IN LISTS names)
    set(description "")
    foreach(candidate toolbox/${name}.m mex/${name}.m.in mex/${name}.m examples/${name}.m)
      if(EXISTS ${SOURCE_DIR}/${candidate})
        file(STRINGS ${SOURCE_DIR}/${candidate} help REGEX "^%" LIMIT_COUNT 1)
        # "%NAME  Text" or "%NAME @PROJECT_VERSION@  Text": the text.
        if(help MATCHES "^%[ ]*[A-Za-z0-9_]+( [^ ]+)?  +(.*)$")
          set(description " - ${CMAKE_MATCH_2}")
        endif()
        break()
      endif()
    endforeach()
    string(LENGTH "${name}" length)
    math(EXPR padding "18 - ${length}")
    set(pad "")
    if(padding GREATER 0)
      string(REPEAT " " ${padding} pad)
    endif()
    string(APPEND text "%   ${name}${pad}${description}\n")
  endforeach()
endforeach()
file(WRITE ${OUTPUT} "${text}")

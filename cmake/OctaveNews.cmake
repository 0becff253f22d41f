# The Octave package's NEWS, which "news calvorin" shows, from CHANGELOG.md:
# its title and each release's heading as plain text, underlined; the rest
# as it stands.
#
#   cmake -DCHANGELOG=<CHANGELOG.md> -DOUTPUT=<NEWS> -P cmake/OctaveNews.cmake
file(READ ${CHANGELOG} text)
string(REGEX REPLACE "^# [^\n]*\n" "Summary of the user-visible changes in each release of calvorin, the newest first\n" text "${text}")
string(REGEX MATCHALL "\n## [^\n]*" headings "${text}")
foreach(heading IN LISTS headings)
  string(REGEX REPLACE "^\n## " "calvorin " plain "${heading}")
  string(LENGTH "${plain}" length)
  string(REPEAT "-" ${length} underline)
  string(REPLACE "${heading}\n" "\n${plain}\n${underline}\n" text "${text}")
endforeach()
file(WRITE ${OUTPUT} "${text}")

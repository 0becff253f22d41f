# The peers that the benchmark and the toolbox's tests run, searched for once
# by whichever includes this first: pagmo, as the imported target
# Pagmo::pagmo (global, so that every folder sees it), and
# CALVORIN_DEAP_PYTHON, the first python3 on PATH that can import DEAP
# (Debian's python3-deap is seen by the distribution's interpreter, which
# need not come first). Either may be missing; its users say so.
include_guard(GLOBAL)

set(CMAKE_FIND_PACKAGE_TARGETS_GLOBAL ON)
find_package(pagmo CONFIG QUIET)
unset(CMAKE_FIND_PACKAGE_TARGETS_GLOBAL)

set(CALVORIN_DEAP_PYTHON "" CACHE FILEPATH "Python interpreter that has DEAP, for the peers")
if(NOT CALVORIN_DEAP_PYTHON)
  string(REPLACE ":" ";" _calvorin_path "$ENV{PATH}")
  foreach(_calvorin_directory IN LISTS _calvorin_path)
    if(_calvorin_directory AND EXISTS "${_calvorin_directory}/python3")
      execute_process(COMMAND "${_calvorin_directory}/python3" -c "import deap.tools.emo"
        RESULT_VARIABLE _calvorin_failed OUTPUT_QUIET ERROR_QUIET)
      if(NOT _calvorin_failed)
        set(CALVORIN_DEAP_PYTHON "${_calvorin_directory}/python3" CACHE FILEPATH
          "Python interpreter that has DEAP, for the peers" FORCE)
        break()
      endif()
    endif()
  endforeach()
endif()

# Runs one benchmark with TMPDIR pointing at an empty folder and fails when
# anything is left in it. -DBENCH=<binary> -DFILTER=<regex> -DDIR=<folder>
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "TMPDIR=${DIR}" "ASAN_OPTIONS=detect_leaks=0"
          "${BENCH}" "--benchmark_filter=${FILTER}" "--benchmark_min_time=0.01"
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${BENCH} failed: ${rc}")
endif()
file(GLOB left "${DIR}/*")
if(left)
  message(FATAL_ERROR "files left in the temporary folder: ${left}")
endif()
file(REMOVE_RECURSE "${DIR}")

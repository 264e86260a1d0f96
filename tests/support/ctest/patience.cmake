# Read by CTest before the test lists: qtest_patience, how many times over
# its cores the machine is loaded as the run begins (at least 1), or the
# QTEST_PATIENCE of the environment.  The lists multiply each test's
# time-out by it and hand it to the tests, whose waits multiply their own
# limits by it: a run on a loaded machine is given the time it needs, and
# a quiet one keeps its time-outs.
if(NOT DEFINED qtest_patience)
  set(qtest_patience 1)
  if(DEFINED ENV{QTEST_PATIENCE} AND "$ENV{QTEST_PATIENCE}" MATCHES "^[1-9][0-9]?$")
    set(qtest_patience $ENV{QTEST_PATIENCE})
  elseif(EXISTS /proc/loadavg)
    # The last minute's load average, or the tasks runnable now (less this
    # one) when more: a load begun just before the run has not yet raised
    # the average, which climbs to it over minutes.
    file(READ /proc/loadavg qtest_loadavg)
    string(REGEX MATCH "^[0-9]+" qtest_load "${qtest_loadavg}")
    if(qtest_loadavg MATCHES "^[^ ]+ [^ ]+ [^ ]+ ([0-9]+)/")
      math(EXPR qtest_runnable "${CMAKE_MATCH_1} - 1")
      if(qtest_runnable GREATER qtest_load)
        set(qtest_load ${qtest_runnable})
      endif()
    endif()
    cmake_host_system_information(RESULT qtest_cores QUERY NUMBER_OF_LOGICAL_CORES)
    if(qtest_load AND qtest_cores GREATER 0 AND qtest_load GREATER qtest_cores)
      math(EXPR qtest_patience "1 + (${qtest_load} - ${qtest_cores}) / ${qtest_cores}")
    endif()
  endif()
  message(STATUS "test time-outs times ${qtest_patience} (QTEST_PATIENCE)")
endif()

# Read by CTest before the test lists: qtest_patience, how many times over
# the CPUs the run may use the machine is loaded as the run begins (at least 1), or the
# QTEST_PATIENCE of the environment.  The lists hand it to the tests, whose
# waits multiply their own limits by it: a run on a loaded machine is given
# the time it needs, and a quiet one keeps its time-outs.
#
# qtest_timeout_scale multiplies each test's CTest time-out.  It is the
# patience, times the load the run adds itself: the tests it keeps side by
# side on each core (QTEST_SHARE: make gives it, its -j for CTest over the
# cores it builds on, rounded up; 1 when not given), times qtest_slowdown,
# which a list sets before it includes this file (the sanitizer build's
# lists: its programs run about three times slower).  The load measured as the run begins is the machine's
# before the run's own tests start: a time-out taken from it alone was
# run out by a sanitized suite at two tests a core on a quiet machine.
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
    # The CPUs the run may use (nproc follows the affinity a pinned run
    # has), not every CPU of the machine.
    execute_process(COMMAND nproc OUTPUT_VARIABLE qtest_cores OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE qtest_nproc_failed)
    if(qtest_nproc_failed OR NOT qtest_cores MATCHES "^[1-9][0-9]*$")
      cmake_host_system_information(RESULT qtest_cores QUERY NUMBER_OF_LOGICAL_CORES)
    endif()
    if(qtest_load AND qtest_cores GREATER 0 AND qtest_load GREATER qtest_cores)
      math(EXPR qtest_patience "1 + (${qtest_load} - ${qtest_cores}) / ${qtest_cores}")
    endif()
  endif()
  message(STATUS "test time-outs times ${qtest_patience} (QTEST_PATIENCE)")
endif()
if(NOT DEFINED qtest_timeout_scale)
  if(NOT DEFINED qtest_slowdown)
    set(qtest_slowdown 1)
  endif()
  set(qtest_share 1)
  if(DEFINED ENV{QTEST_SHARE} AND "$ENV{QTEST_SHARE}" MATCHES "^[1-9][0-9]?$")
    set(qtest_share $ENV{QTEST_SHARE})
  endif()
  math(EXPR qtest_timeout_scale "${qtest_patience} * ${qtest_share} * ${qtest_slowdown}")
  message(STATUS "test time-outs times ${qtest_timeout_scale}")
endif()

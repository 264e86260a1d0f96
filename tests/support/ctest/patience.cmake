# Read by CTest before the test lists: qtest_patience, how many times over
# the CPUs the run may use the machine is loaded as the run begins
# (tests/support/patience.sh; at least 1), or the QTEST_PATIENCE of the
# environment.  The lists hand it to the tests as the floor of their own
# patience, which follows a load that begins later; their waits multiply
# their limits by it: a run on a loaded machine is given the time it needs,
# and a quiet one keeps its time-outs.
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
  else()
    # The load over the CPUs the run may use (its affinity: two in a run
    # pinned to two cores; its cgroup's quota), read as the tests read it.
    execute_process(COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/../patience.sh
                    OUTPUT_VARIABLE qtest_read OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(qtest_read MATCHES "^[1-9][0-9]?$")
      set(qtest_patience ${qtest_read})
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

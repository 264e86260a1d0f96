#!/usr/bin/env bash
# Lists the test suites of a GoogleTest program and writes a CTest file that
# runs each suite as one test: the suite's tests share one process, so a
# fixture's set-up shared by its tests (an X server, a main window, a
# client) is paid once, and a failure still names the test that failed.
# Suites that cost most are given the highest COST, so that a parallel run
# starts them first.
#
# Usage: gtest_suites.sh PROGRAM OUT PREFIX LABEL SECONDS_PER_TEST [SCREEN [SPLIT [SHUFFLE [KEEP [LONG [ELSEWHERE]]]]]]
#   PREFIX     the CTest name is PREFIX.Suite
#   LABEL      the CTest label of every suite
#   SECONDS_PER_TEST  the time-out is 120 s plus this for each test (twice
#              this for a screen suite: its tests walk whole roads through
#              the windows, with pointer and keys, and replay them), times
#              the run's time-out scale (patience.cmake)
#   SCREEN     an extended regular expression: the suites whose whole name
#              it matches also carry the label "screen" (they check what a
#              window shows and how it takes the pointer and keys)
#   SPLIT      an extended regular expression: each test of the suites whose
#              whole name it matches is a CTest test of its own, PREFIX.Suite.Test
#              (a road at one screen size: a process of its own, and its own
#              time-out, twice a screen test's, on a loaded machine)
#   SHUFFLE    the source checkout: each suite's tests then run shuffled
#              under the seed of its commit (tests/support/ctest/gtest_shuffled.sh)
#   KEEP       an extended regular expression: the suites whose whole name it
#              matches keep their order (a known dependence between their tests)
#   LONG       an extended regular expression: the split tests whose whole
#              name (Suite.Test) it matches sweep many windows, each pressed
#              and read in turn: four times a split test's time-out and cost
#   ELSEWHERE  a file naming suites (one a line) that run elsewhere (shards
#              that run several suites in one process): they are left out;
#              nothing is when the file does not exist
set -euo pipefail
prog=$1 out=$2 prefix=$3 label=$4 per_test=$5 screen=${6:-} splits=${7:-} shuffle=${8:-} keep=${9:-} long=${10:-} elsewhere=${11:-}
skip_list=""
if [ -n "$elsewhere" ] && [ -f "$elsewhere" ]; then skip_list=$(tr '\n' ' ' < "$elsewhere"); fi
list=$("$prog" --gtest_list_tests) || { echo "gtest_suites: $prog --gtest_list_tests failed" >&2; exit 1; }
tmp="$out.tmp"
printf '%s\n' "$list" | awk -v prog="$prog" -v prefix="$prefix" -v label="$label" \
    -v per_test="$per_test" -v screen="$screen" -v splits="$splits" -v shuffle="$shuffle" \
    -v keep="$keep" -v long="$long" -v skip_list="$skip_list" '
  function add(name, filter, labels, timeout, cost) {
    if (shuffle != "" && !(keep != "" && suite ~ ("^(" keep ")$")))
      printf "add_test([==[%s]==] [==[%s/tests/support/ctest/gtest_shuffled.sh]==] [==[%s]==] [==[%s]==] [==[%s]==])\n", \
             name, shuffle, shuffle, prog, filter
    else
      printf "add_test([==[%s]==] [==[%s]==] [==[--gtest_filter=%s]==])\n", name, prog, filter
    printf "math(EXPR qtest_timeout \"%d * ${qtest_timeout_scale}\")\n", timeout
    printf "set_tests_properties([==[%s]==] PROPERTIES LABELS [==[%s]==] TIMEOUT ${qtest_timeout} COST %d ENVIRONMENT QTEST_PATIENCE=${qtest_patience})\n", \
           name, labels, cost
  }
  BEGIN { ns = split(skip_list, sk, " "); for (i = 1; i <= ns; i++) if (sk[i] != "") elsewhere[sk[i]] = 1 }
  function flush() {
    if (suite == "" || suite in elsewhere) return
    labels = label
    each = per_test
    if (screen != "" && suite ~ ("^(" screen ")$")) { labels = label ";screen"; each = 2 * per_test }
    if (splits != "" && suite ~ ("^(" splits ")$")) {
      for (k = 1; k <= n; k++) {
        times = long != "" && (suite "." tests[k]) ~ ("^(" long ")$") ? 4 : 1
        add(prefix "." suite "." tests[k], suite "." tests[k], labels, times * (120 + 2 * each), times * each)
      }
    } else {
      add(prefix "." suite, suite ".*", labels, 120 + each * n, each * n)
    }
  }
  /^Running main/ { next }
  /^[^ ]/ { flush(); suite = $1; sub(/\.$/, "", suite); n = 0; next }
  /^  [^ ]/ { tests[++n] = $1 }
  END { flush() }
' > "$tmp"
[ -s "$tmp" ] || { echo "gtest_suites: $prog lists no tests" >&2; exit 1; }
mv "$tmp" "$out"

#!/usr/bin/env bash
# Lists the test suites of a GoogleTest program and writes a CTest file that
# runs each suite as one test: the suite's tests share one process, so a
# fixture's set-up shared by its tests (an X server, a main window, a
# client) is paid once, and a failure still names the test that failed.
# Suites that cost most are given the highest COST, so that a parallel run
# starts them first.
#
# Usage: gtest_suites.sh PROGRAM OUT PREFIX LABEL SECONDS_PER_TEST [SCREEN]
#   PREFIX     the CTest name is PREFIX.Suite
#   LABEL      the CTest label of every suite
#   SECONDS_PER_TEST  the time-out is 120 s plus this for each test (twice
#              this for a screen suite: its tests walk whole roads through
#              the windows, with pointer and keys, and replay them)
#   SCREEN     an extended regular expression: the suites whose whole name
#              it matches also carry the label "screen" (they check what a
#              window shows and how it takes the pointer and keys)
set -euo pipefail
prog=$1 out=$2 prefix=$3 label=$4 per_test=$5 screen=${6:-}
list=$("$prog" --gtest_list_tests) || { echo "gtest_suites: $prog --gtest_list_tests failed" >&2; exit 1; }
tmp="$out.tmp"
printf '%s\n' "$list" | awk -v prog="$prog" -v prefix="$prefix" -v label="$label" \
    -v per_test="$per_test" -v screen="$screen" '
  function flush() {
    if (suite == "") return
    name = prefix "." suite
    printf "add_test([==[%s]==] [==[%s]==] [==[--gtest_filter=%s.*]==])\n", name, prog, suite
    labels = label
    each = per_test
    if (screen != "" && suite ~ ("^(" screen ")$")) { labels = label ";screen"; each = 2 * per_test }
    printf "set_tests_properties([==[%s]==] PROPERTIES LABELS [==[%s]==] TIMEOUT %d COST %d)\n", \
           name, labels, 120 + each * n, each * n
  }
  /^Running main/ { next }
  /^[^ ]/ { flush(); suite = $1; sub(/\.$/, "", suite); n = 0; next }
  /^  [^ ]/ { n++ }
  END { flush() }
' > "$tmp"
[ -s "$tmp" ] || { echo "gtest_suites: $prog lists no tests" >&2; exit 1; }
mv "$tmp" "$out"

#!/usr/bin/env bash
# Writes a CTest file that runs, in one process for each of SHARDS shards,
# the suites of a GoogleTest program that run the program under test inside
# the test process (their sources include its headers), shuffled together
# under the seed of the checkout's commit (gtest_shuffled.sh): the suites
# otherwise never share a process, so an order across them (a state one
# suite's test leaves in the client for another suite's) is tried here.
# The suites of SKIP (the roads, each of which needs a process of its own
# at its screen size) are left out.
#
# Usage: gtest_together.sh PROGRAM OUT NAME LABEL SOURCE_DIR SOURCES_GLOB SHARDS SECONDS [SKIP [COVERED]]
#   NAME       the CTest tests are NAME.0 ... NAME.(SHARDS-1)
#   LABEL      their labels (";" between), "shuffled" added
#   SOURCES_GLOB  the program's test sources (a shell pattern under SOURCE_DIR)
#   SECONDS    each shard's time-out, times the run's time-out scale
#   SKIP       an extended regular expression: the suites (as listed, with
#              their prefix) whose whole name it matches are left out
#   COVERED    a file the suites the shards run are written to, one a line
#              (as listed, with their prefix), for the suites' own list to
#              leave out
set -euo pipefail
prog=$1 out=$2 name=$3 label=$4 src=$5 glob=$6 shards=$7 seconds=$8 skip=${9:-} covered=${10:-}
list=$("$prog" --gtest_list_tests) || { echo "gtest_together: $prog --gtest_list_tests failed" >&2; exit 1; }
# The suites declared in a source that includes a header of the program
# (a path with a folder: "view/viewports.h").
declared=$(cd "$src" && for f in $glob; do
  grep -q '^#include "[A-Za-z0-9_]*/' "$f" || continue
  sed -n 's/^\(TEST\|TEST_F\|TEST_P\|TYPED_TEST\)( *\([A-Za-z0-9_]*\) *,.*/\2/p' "$f"
done | sort -u)
filter=$(printf '%s\n' "$list" | awk -v declared="$declared" -v skip="$skip" '
  BEGIN { n = split(declared, d, "\n"); for (i = 1; i <= n; i++) mine[d[i]] = 1 }
  /^[^ ]/ {
    suite = $1; sub(/\.$/, "", suite)
    if (skip != "" && suite ~ ("^(" skip ")$")) next
    base = suite; sub(/^.*\//, "", base)              # Prefix/Suite
    if (base ~ /^[0-9]+$/) { base = suite; sub(/\/[0-9]+$/, "", base); sub(/^.*\//, "", base) }
    if (base in mine) filter = filter (filter == "" ? "" : ":") suite ".*"
  }
  END { print filter }')
[ -n "$filter" ] || { echo "gtest_together: $prog has no suites that run it in process" >&2; exit 1; }
tmp="$out.tmp"
: > "$tmp"
for ((k = 0; k < shards; k++)); do
  printf 'add_test([==[%s.%d]==] [==[%s/tests/support/ctest/gtest_shuffled.sh]==] [==[%s]==] [==[%s]==] [==[%s]==] %d %d)\n' \
    "$name" "$k" "$src" "$src" "$prog" "$filter" "$k" "$shards" >> "$tmp"
  printf 'math(EXPR qtest_timeout "%d * ${qtest_timeout_scale}")\n' "$seconds" >> "$tmp"
  printf 'set_tests_properties([==[%s.%d]==] PROPERTIES LABELS [==[%s;shuffled]==] TIMEOUT ${qtest_timeout} COST %d ENVIRONMENT QTEST_PATIENCE=${qtest_patience})\n' \
    "$name" "$k" "$label" "$seconds" >> "$tmp"
done
mv "$tmp" "$out"
if [ -n "$covered" ]; then
  printf '%s\n' "$filter" | tr ':' '\n' | sed 's/\.\*$//' > "$covered.tmp"
  mv "$covered.tmp" "$covered"
fi

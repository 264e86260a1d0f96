#!/usr/bin/env bash
# Times what CI runs, phase by phase, on a fresh clone of this repository's
# committed HEAD: the package check, the build, the tests of `make check`,
# the sanitizer build and the sanitizer tests; then lists the slowest
# suites and single tests of each run.  Not part of `make check`.
#
# Usage: tools/ci/ci_times.sh [OUTDIR]
#   CORES=0,1 pins the whole run to those CPUs (taskset), as on a two-core
#   machine; JOBS follows the number of CPUs given.  The clone and its
#   builds stay in OUTDIR (default /tmp/quivane-ci-times) for a second look.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-/tmp/quivane-ci-times}
cores=${CORES:-}
rm -rf "$out"; mkdir -p "$out"
git clone -q "$src" "$out/clone"
# CI finds ../shared beside the clone.
[ -e "$src/../shared" ] && ln -s "$(cd "$src/../shared" && pwd)" "$out/shared"
cd "$out/clone"
pin=()
jobs=$(nproc)
if [ -n "$cores" ]; then
  pin=(taskset -c "$cores")
  jobs=$(taskset -c "$cores" nproc)
fi
report="$out/times.txt"
: > "$report"
phase() {
  local name=$1; shift
  local t0 t1
  t0=$(date +%s.%N)
  if ! "${pin[@]}" "$@" > "$out/$name.log" 2>&1; then
    echo "phase $name failed: see $out/$name.log" | tee -a "$report"
    tail -n 40 "$out/$name.log"
    exit 1
  fi
  t1=$(date +%s.%N)
  printf '%-16s %8.1f s\n' "$name" "$(echo "$t1 - $t0" | bc)" | tee -a "$report"
}
echo "cores: ${cores:-all} ($jobs), $(date -u +%FT%TZ), load $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$report"
phase deps make deps
phase build make build JOBS="$jobs"
phase check make check JOBS="$jobs"
phase sanitize-build make sanitize-build JOBS="$jobs"
phase sanitize make sanitize JOBS="$jobs"
# The listings below end their pipes early (head): not a failure.
set +o pipefail
# The slowest tests of each run, from CTest's own log of test times.
slowest() {
  awk '/ Test: /{name=$3} /^"?.*Test time =/{ for(i=1;i<=NF;i++) if($i=="=") t=$(i+1); print t, name }' \
    "$1/Testing/Temporary/LastTest.log" | sort -rn | head -n 30
}
sum() {
  awk '/^"?.*Test time =/{ for(i=1;i<=NF;i++) if($i=="=") t+=$(i+1) } END { printf "%.0f\n", t }' \
    "$1/Testing/Temporary/LastTest.log"
}
# The slowest single tests, from GoogleTest's own lines in that log.
slowest_single() {
  grep -ohE '\[       OK \] [^ ]+ \([0-9]+ ms\)' "$1/Testing/Temporary/LastTest.log" |
    awk '{ gsub(/[()]/, "", $5); printf "%.2f %s\n", $5 / 1000, $4 }' | sort -rn | head -n 30
}
for b in build build-sanitize; do
  { echo; echo "$b: test process-seconds $(sum "$b"), 30 slowest CTest tests (suites):"; slowest "$b"
    echo; echo "$b: 30 slowest single tests:"; slowest_single "$b"; } | tee -a "$report"
done

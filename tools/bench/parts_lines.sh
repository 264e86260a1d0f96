#!/usr/bin/env bash
# Prints the driver lines of the frame with 1, 5 and 20 parts shown, for
# quivane_drive: the single-zone grid GRID (N nodes a side, in DATA) read as
# run.txt reads it, then FRAMES "view_transf: rotate 1 0 0" lines with the
# grid's border alone, with 4 isosurfaces of its Density, then with 15 more
# (every part shown; the isosurfaces are planes across the grid, hidden
# inside its border, so the picture stays the border's), each count's
# picture captured into OUT/parts_COUNT.ppm after its rotations.  The drive
# prints "repeat FRAMES SECONDS" for each count, in the order 1, 5, 20.
#   tools/bench/parts_lines.sh N DATA GRID OUT [FRAMES]
set -u
n=$1 data=$2 grid=$3 out=$4 frames=${5:-10}
src=$(cd "$(dirname "$0")/../.." && pwd)
t=$'\t'
# The read of run.txt, without its rotations and capture.
awk -v n="$n" -v extra="DATA=$data${t}GRID=$grid" -f "$src/tools/bench/places.awk" \
  "$src/tools/bench/run.txt" | sed -n '1,/^!mark read_to/p'
echo "variables: activate Density"
# The density of this grid form runs from 1 to 1 + 6 (n - 1) / 16; the
# isosurfaces at 19 values spread over the middle of that range.
iso=0
isos() {
  local upto=$1
  while [ "$iso" -lt "$upto" ]; do
    iso=$((iso + 1))
    printf 'part: select_begin\n1\npart: select_end\nisos: begin\nisos: variable Density\n'
    awk -v n="$n" -v i="$iso" 'BEGIN {printf "isos: value %.6g\n", 1 + (0.2 + 0.6 * i / 20) * 6 * (n - 1) / 16}'
    echo "isos: create"
  done
}
for count in 1 5 20; do
  isos $((count - 1))
  # One frame first, which makes the new parts' GL lists.
  echo "view_transf: rotate 1 0 0"
  echo "!repeat $frames view_transf: rotate 1 0 0"
  echo "!picture $out/parts_$count.ppm"
done

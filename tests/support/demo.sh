#!/usr/bin/env bash
# make demo: the client from the build tree, with the bundled installation
# directory and a local stand-in server, driven over the external command
# driver link by quivane_drive with the lines of demo/results.txt, on a
# single-zone PLOT3D grid with its Q solution (the benchmark's 1M-node grid,
# generated into BUILD/datasets when missing):
#   1  the grid's outer surface coloured by pressure (the flow functions
#      named from the density, energy and momentum), made see-through, with
#      the pressure legend;
#   2  an isosurface of density at a fifth of its range, coloured by
#      pressure;
#   3  a plane clip across the middle height of the grid, coloured by the
#      velocity's magnitude;
#   4  20 traces of the momentum from a line rake across the grid above the
#      clip;
# all in one view turned at the start so that the four can be seen.
#
#   tests/support/demo.sh BUILD [GRID N]
# GRID: another grid of the same form (GRID.xyz and GRID.q, N x N x N nodes,
# as tools/datasets/make_datasets.cpp writes them); make check plays the
# demo on tests/data/plot3d/block16.
#
# With DISPLAY set the client then stays open on that display for the user;
# the demo ends when the client is quit.  Without DISPLAY it runs under a
# private Xvfb, saves a screenshot of the graphics area after each step
# (BUILD/demo/demo-1-pressure.png ... demo-4-traces.png, and the PPMs they
# are made from) and of the whole screen, and ends; the exit status is 0
# when every line was answered "ok".
set -u
build=${1:-build}
bindir=$(cd "$build" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
out="$bindir/demo"
export QUIVANE7_HOME="${QUIVANE7_HOME:-$(cd "$here/../../home" && pwd)}"
mkdir -p "$out"

grid=${2:-}
n=${3:-100}
if [ -z "$grid" ]; then
  grid="$bindir/datasets/big_1m"
  [ -s "$grid.q" ] || "$bindir/quivane_datasets" --large "$bindir/datasets" || exit 1
fi
[ -s "$grid.xyz" ] && [ -s "$grid.q" ] || { echo "demo: no $grid.xyz and $grid.q" >&2; exit 1; }
grid=$(cd "$(dirname "$grid")" && pwd)/$(basename "$grid")

. "$here/../../tools/bench/session.sh"
demohome="$work/home"
mkdir -p "$demohome"

interactive=1
if [ -z "${DISPLAY:-}" ]; then
  interactive=0
  private_xvfb || exit 1
  echo "== private Xvfb on $DISPLAY =="
fi

driver_port=$(free_port) && server_port=$(free_port "$driver_port") ||
  { echo "demo: no free port" >&2; exit 1; }
log="$out/client.log"
echo "== quivane7 -c on $DISPLAY, $grid.xyz and .q =="
(cd "$demohome" && HOME="$demohome" PATH="$bindir:$PATH" \
  exec "$bindir/quivane7" -externalcmds -externalcmdport "$driver_port" -ports "$server_port" \
       -c) >"$log" 2>&1 &
cpid=$!
# The driver link listens once the client is ready.
for _ in $(seq 1 300); do
  grep -q "<Ready>" "$log" 2>/dev/null && break
  kill -0 "$cpid" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q "<Ready>" "$log" 2>/dev/null; then
  echo "demo: the client did not become ready" >&2
  cat "$log" >&2
  exit 1
fi

# The places in the grid (tools/bench/places.awk).
lines() {
  local t=$'\t'
  awk -v n="$n" -v extra="DIR=$(dirname "$grid")${t}NAME=$(basename "$grid")${t}OUT=$out" \
      -f "$here/../../tools/bench/places.awk" "$here/demo/results.txt"
}
play() { "$bindir/quivane_drive" "$driver_port" 120; }

if [ "$interactive" = 1 ]; then
  lines | sed '/^!/d' | play || { cat "$log"; exit 1; }
  echo "== the results are shown: turn them with the Transformation row or \"view_transf:\" lines;"
  echo "   quit the client (File > Quit) to end the demo =="
  wait "$cpid"
  status=$?
  cpid=""
  exit "$status"
fi

status=0
rm -f "$out"/demo-*.ppm "$out"/demo-*.png
{ lines; echo '!quit'; } | play || status=1
for _ in $(seq 1 100); do kill -0 "$cpid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$cpid" 2>/dev/null; then
  echo "demo: the client did not end after quit" >&2
  status=1
else
  wait "$cpid" || status=1
  cpid=""
fi
for ppm in "$out"/demo-*.ppm; do
  [ -s "$ppm" ] && convert "$ppm" "${ppm%.ppm}.png"
done
[ "$status" = 0 ] || cat "$log"
echo "== screenshots: $(cd "$out" && ls demo-*.png | tr '\n' ' ')in $out =="
exit "$status"

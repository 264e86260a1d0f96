#!/usr/bin/env bash
# make demo: the client from the build tree, with the bundled installation
# directory and a local stand-in server, driven over the external command
# driver link by quivane_drive with the lines of demo/results.txt, on the
# demo's single-zone PLOT3D grid with its Q solution: a box 2 x 1 x 1 of
# 64 x 64 x 64 nodes (262,144; 3 MB of grid and 5 MB of solution, generated
# into BUILD/datasets/demo_64.xyz and .q when missing) through which a
# stream passes an upright vortex, a bowed front and a bump of density.
# One result per step, each with the legend of its colours:
#   1  the box's outer surface coloured by pressure;
#   2  the front, an isosurface of density, coloured by the speed;
#   3  a plane clip across the middle height coloured by temperature;
#   4  20 traces of the momentum coloured by the Mach number;
#   5  the pressure along a line through the vortex's core, a curve in a
#      plotter;
#   6  the probe's temperature at a point picked on the clip at the vortex's
#      core (on the user's display the user picks it: pointer there, key p).
# From step 2 on the box's surface is hidden.  Each part gets a short name
# that the part list shows whole.
#
#   tests/support/demo.sh BUILD [GRID N]
# GRID: another grid of the same form (GRID.xyz and GRID.q, N x N x N nodes,
# as "quivane_datasets --demo" writes them); make check plays the demo on
# tests/data/plot3d/demo16.
#
# With DISPLAY set the client then stays open on that display for the user;
# the demo ends when the client is quit.  Without DISPLAY it runs under a
# private Xvfb, saves a screenshot of the graphics area after each step
# (BUILD/demo/demo-1-pressure.png ... demo-6-probe.png, and the PPMs they
# are made from) and of the whole screen, and ends; the exit status is 0
# when every line was answered "ok".  Either way the client saves each
# step's picture itself too, through its image output: BUILD/demo/
# demo-N-NAME.jpg and, as vectors, demo-N-NAME.eps.
set -u
build=${1:-build}
bindir=$(cd "$build" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
out="$bindir/demo"
export QUIVANE7_HOME="${QUIVANE7_HOME:-$(cd "$here/../../home" && pwd)}"
mkdir -p "$out"

grid=${2:-}
n=${3:-64}
if [ -z "$grid" ]; then
  grid="$bindir/datasets/demo_64"
  [ -s "$grid.q" ] || "$bindir/quivane_datasets" --demo "$bindir/datasets" || exit 1
fi
[ -s "$grid.xyz" ] && [ -s "$grid.q" ] || { echo "demo: no $grid.xyz and $grid.q" >&2; exit 1; }
grid=$(cd "$(dirname "$grid")" && pwd)/$(basename "$grid")

. "$here/../../tools/bench/session.sh"
demohome="$work/home"
notes_seen_home "$demohome"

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
# The driver link listens once the client is ready: its log read as it is
# written (tail follows it on each write and ends with the client), for at
# most 30 s times the patience (the load over the CPUs this shell may use as
# the wait begins, at least QTEST_PATIENCE).
patience=$(xvfb_patience)
timeout $((30 * patience)) grep -q -m1 "<Ready>" < <(tail --pid="$cpid" -n +1 -F "$log" 2>/dev/null)
if ! grep -q "<Ready>" "$log" 2>/dev/null; then
  echo "demo: the client did not become ready" >&2
  cat "$log" >&2
  exit 1
fi

# Where the probe picks: the vortex's core on the clip as the turned view
# shows it (fractions of the graphics area's width and height).
pick="0.40 0.485"
# The lines with the grid's files and size filled in (tools/bench/places.awk),
# without their comments, and each "!save NAME" made the lines that save the
# graphics window as OUT/NAME.jpg and, in vectors, OUT/NAME.eps.
lines() {
  local t=$'\t'
  awk -v n="$n" -v extra="DIR=$(dirname "$grid")${t}NAME=$(basename "$grid")${t}OUT=$out${t}PICK=$pick" \
      -f "$here/../../tools/bench/places.awk" "$here/demo/results.txt" |
    awk -v out="$out" '/^#/ {next}
      $1 == "!save" {
        print "file: image_format jpeg"; print "file: image_file " out "/" $2; print "file: save_image"
        print "file: image_format postscript"; print "file: image_encapsulated ON"
        print "file: image_postscript_type move_draw"; print "file: image_file " out "/" $2
        print "file: save_image"; next
      }
      {print}'
}
play() { "$bindir/quivane_drive" "$driver_port" 120; }

if [ "$interactive" = 1 ]; then
  # On the user's display the pointer and the keys are the user's: the
  # probe's pick is left to them.
  lines | sed '/^!\(shot\|root\|pick\)/d' | play || { cat "$log"; exit 1; }
  echo "== the results are shown: turn them with the Transformation row or \"view_transf:\" lines;"
  echo "   put the pointer on the clip and press p to probe the temperature there;"
  echo "   quit the client (File > Quit) to end the demo =="
  wait "$cpid"
  status=$?
  cpid=""
  exit "$status"
fi

status=0
rm -f "$out"/demo-*.ppm "$out"/demo-*.png "$out"/demo-*.jpg "$out"/demo-*.eps
{ lines; echo '!quit'; } | play || status=1
# Its end waited for (tail ends with it), at most 10 s times the patience.
timeout $((10 * patience)) tail --pid="$cpid" -f /dev/null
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

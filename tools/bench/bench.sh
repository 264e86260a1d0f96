#!/usr/bin/env bash
# make bench: release build, the 1M- and 4M-node PLOT3D grids with Q, and the
# client with a local stand-in server under a private Xvfb (Mesa), its main
# graphics area 1024x768, each figure the median, minimum and maximum of RUNS
# runs after one warm-up:
#   start        process start to the first frame painted on the window
#                (the client's first buffer swap, after "<Ready>")
#   read         "data: read" and the part-build lines until the zone part is
#                built and drawn, as the driver link sees them answered
#                (client + server wall time)
#   first_frame  "data: read" to the first buffer swap whose frame called a GL
#                list made after the geometry came ("loadp_many"): the grid's
#                whole border shaded on the screen (a run without that frame
#                gives no figure)
#   loadp        the "loadp_many" exchange: request out to the last reply byte
#   xfer_mb, xfer_s, xfer_rate   its reply: bytes, and first to last byte
#                (the grid's border goes with the nodes of its faces only)
#   loop_rate    the same bytes copied over the channel kind of the transfer
#                (the pair of named pipes of the local start, or a loopback
#                TCP socket), between buffers on huge pages like the client's
#                and the stand-in's, in the same run
#   xfer_share   xfer_rate / loop_rate of the same run
#   srv_read     the stand-in alone reading the grid and its Q (-data -result);
#                the bench fails when it exits with a failure
#   vals_mb, vals_rate   "load scalar parts" of the grid's Density in the
#                full representation (a value for every node) asked of the
#                stand-in alone (tools/bench/xfer_bench.cpp, the median of
#                3 exchanges): the reply's bytes, and its rate from the
#                request out to the reply's last byte
#   vals_loop    a loopback socket copy of the same bytes in one write (the
#                values go over a socket), between buffers on huge pages
#   vals_share   vals_rate / vals_loop of the same run
#   rotate       frames per second over 200 "view_transf: rotate 1 0 0" lines
#                played with no delay, display lists on
#   client_mb, server_mb, both_mb   peak resident memory (VmHWM) of the
#                client, of the stand-in it started, and their sum, once the
#                grid is read and turned (before the results below)
#   client_mb_results, server_mb_results, both_mb_results   the same peaks
#                at the end of the run, the results below made too
#   iso, clip    the stand-in alone making the isosurface of the grid's Density
#                at its mid value and the plane clip x = middle of its box
#                (tools/bench/derived_bench.cpp, the median of 5): from the
#                request out to the last byte of the new part's geometry, each
#                time a new part number, as the client asks them
#   iso_elems, clip_elems   the elements (triangles) of those two parts
#   ogrid_iso, ogrid_clip (and their _elems)   iso and clip as above on
#                ogrid_1m, a 1M-node O-grid round a cylinder whose Density
#                (of its potential flow) is curved
#   zones_200k   the stand-in alone reading 200,000 one-node zones, each a part
#                named uniquely (under 2 s expected)
#   traces_cold, traces_warm   100 traces through the 1M grid's Momentum,
#                seeded on a line across it and long enough to leave it,
#                asked of the stand-in alone (tools/bench/trace_bench.cpp):
#                request to the reply's last byte, the first exchange (the
#                cell locator built) and the median of 5 more (kept)
#   line_1000_cold, line_1000, over_time_10   the 1M grid's Momentum asked
#                of the stand-in alone (tools/bench/query_bench.cpp): 1,000
#                samples along a line through the grid ("query several
#                points"; the first exchange, which builds the cell locator,
#                and the median of 5 more), and a point over ten steps of
#                solution ("query point over time", every step read again):
#                request to the reply's last byte
#   clip_drag    redraws per second while an interactive plane clip is dragged
#                across the 1M grid in 40 steps: the client's own code in
#                process (tools/bench/clipdrag_bench.cpp) with the stand-in,
#                each step the plane tool moved, the clip following it, every
#                viewport redrawn and swapped with its "clipfast" exchange and
#                the surface drawn; redraw_alone: the same redraws without the
#                clip (10 or more clip_drag redraws a second are expected)
#   parts_4000, copy_1700, copy_first_100, copy_last_100   the scale cases
#                of tools/bench/scale.sh on 200,000 one-node zones: 4,000 of
#                them made parts by one line, and 1,700 "part: copy" lines
#                (the first and the last hundred of them apart); the same on
#                4,000 quadrilaterals, each part drawn (grid quads_4000), with
#                the client's processor seconds of the first and the last
#                hundred copies and their ratio, copy_growth (goal: 2 at most);
#                and the copies as a user meets them (copies_1702): two
#                quadrilaterals drawn, part 1 copied 1,700 times, the scene
#                growing to 1,702 parts with the copies (goal alike)
#   save_jpeg, save_tiff, save_eps, movie_avi, movie_mpeg, geom_vrml, geom_obj
#                the client's outputs on the 1M grid read, turned and coloured
#                by its Density (tools/bench/outputs.txt after run.txt), each
#                from its line sent to its answer: the graphics window saved
#                as JPEG, TIFF and vector EPS; a keyframe movie of 100 frames
#                as AVI and as MPEG (each checked to hold 100 frames, its
#                first and last frames decoded and compared with the screen
#                at the two keyframes); the grid's surface written as VRML
#                and as OBJ
#   parts_1, parts_5, parts_20, part_cost   the frame on the 1M grid with 1,
#                5 and 20 parts shown (its border, then isosurfaces inside
#                it; tools/bench/parts_lines.sh), and the cost of each part
#                added as a share of the one-part frame (goal: 0.1 at most)
# Results in the client, on the grid just read and turned (the lines of
# tools/bench/results.txt, played over the driver link after run.txt), in
# the order a user makes them: the grid coloured, an isosurface and a clip,
# the grid coloured by the flow's speed, then traces coloured by it too,
# then the calculator's results:
#   colour       "variables: activate Density" sent to the first buffer swap
#                after the last server exchange of the lines that colour the
#                grid's part by it (the answer of "part: modify_end")
#   iso_frame    the isosurface of Density at its mid value: the "isosurf"
#                request out to the first swap after the part's geometry and
#                values came (the frame showing it)
#   clip_frame   the plane clip across the middle height likewise, from the
#                "clip" request
#   colour_flow  a flow function, "variables: activate Speed" (the speed of
#                the grid's flow, from its Momentum and Density), sent to the
#                first swap after the last server exchange of the lines that
#                colour the grid's part by it
#   traces_100   100 traces of Momentum from a line rake across the grid
#                near its bottom ("ptrace: elt_rake 100 ..."), carrying the
#                speed among their values and coloured by it: the "traces"
#                request out to the first swap after the last reply byte of
#                the lines that make and colour them (the frame showing
#                them); traces_reply the same request to the last byte of
#                its reply
#   calc_grad    "variables: evaluate GradD = Grad(plist, Density)" and
#                "variables: activate GradD": the "compute gradient" request
#                out to the last reply byte of the activation (the stand-in
#                makes a gradient's values when they are first needed: here
#                the grid border's values and the variable's range)
#   colour_calc  a computed variable, "variables: evaluate MomMag =
#                ABS(Momentum)" (the length of the grid's Momentum), sent to
#                the first swap after the last server exchange of the lines
#                that colour the grid's part by it
#   idle_cpu     the client's CPU time (user + system) over 3 s in which it
#                sits in its interaction loop, the pointer resting in the
#                graphics area, as a per cent of one core
# Each row of the table has its goal ("-": none set) and a reference figure
# ("-": none) measured apart on this machine kind with the reference: its
# isosurface filter, its 100 streamlines and its read of the grid and Q.  A
# reference figure stands beside a row of the grid it was measured on, or
# names its grid ("FIGURE@GRID"); REF_CMD names the reference's command
# where one is installed, and the bench then measures its figures beside
# its own runs (see beside() below), their goals shares of the figures of
# the same run.  The table ends with the rows that gave
# fewer figures than runs (a tool that failed, a mark that is missing) and
# the rows whose median is over their goal (under it for a rate); the bench
# exits 1 when there is any.
# The times inside the client come from quivane_bench_marks preloaded into
# it (tools/bench/marks.c), on the clock of quivane_drive's marks.  Each run
# also checks, on a capture right after the read, that the graphics area is
# 1024x768 and holds the model (a per cent of it drawn at least; the empty
# scene fails), and on a capture after the rotations, turned so that three
# sides of the grid face the viewer, that the model is shaded: in at least
# three tones, each on a thousandth of the area (an unlit model shows one, a
# wire one too few pixels).  results.json
# records the load average (/proc/loadavg) before and after the runs: the
# machine may be shared, so compare medians of runs made under like loads.
# Prints one table and writes OUT/results.json (OUT: build/bench unless given),
# with each grid's last run: the capture after the read (GRID-read.png), the
# turned one (GRID-turned.png), the driver's and the client's marks
# (GRID-marks.txt).
#   [RUNS=n] [GRIDS="big_1m big_4m big_8m"] [REF_CMD="command"] tools/bench/bench.sh [RELEASE_BUILD [OUT]]
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build-release}
runs=${RUNS:-5}
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target quivane7 quivane7.server quivane_drive \
  quivane_datasets quivane_bench_marks quivane_loopcopy quivane_xferbench quivane_tracebench quivane_querybench \
  quivane_derivedbench quivane_clipdragbench || exit 1
bindir=$(cd "$build" && pwd)
data="$bindir/datasets"
[ -s "$data/ogrid_1m.q" ] || "$bindir/quivane_datasets" --large "$data" || exit 1
# The 8M-node grid only when asked for (GRIDS="... big_8m"): 256 MB of files.
case " ${GRIDS:-} " in
  *" big_8m "*) [ -s "$data/big_8m.q" ] || "$bindir/quivane_datasets" --block 200 "$data/big_8m" || exit 1 ;;
esac
out=${2:-$src/build/bench}
mkdir -p "$out" && out=$(cd "$out" && pwd)
export QUIVANE7_HOME="${QUIVANE7_HOME:-$src/home}"

. "$src/tools/bench/session.sh"
# A screen larger than the main window that holds a 1024x768 graphics area.
private_xvfb 1600x1200x24 || exit 1
mesa=$(glxinfo -B 2>/dev/null | sed -n 's/^OpenGL version string: //p' | head -n1)

gw=1024 gh=768
geometry=""  # the main window's -geometry that gives the graphics area gw x gh
# The stand-in server that client $1 started: a process below it whose
# command line starts with quivane7.server (its own name may not say so).
server_of() {
  local pid up
  for pid in $(pgrep -f '^[^ ]*quivane7[.]server '); do
    up=$pid
    while [ -n "$up" ] && [ "$up" -gt 1 ]; do
      up=$(awk '/^PPid:/ {print $2}' "/proc/$up/status" 2>/dev/null)
      [ "$up" = "$1" ] && { echo "$pid"; return 0; }
    done
  done
  return 1
}
hwm_mb() { awk '/^VmHWM:/ {printf "%.1f", $2 / 1024}' "/proc/$1/status" 2>/dev/null; }
fail() { echo "bench: $*" >&2; [ -s "$work/client.log" ] && cat "$work/client.log" >&2; exit 1; }

# Copies the lines of standard input to $1 and writes the time ("<Ready>"
# came) into $2.
stamp_ready() {
  local line
  while IFS= read -r line || [ -n "$line" ]; do
    [[ $line == *"<Ready>"* ]] && echo "$EPOCHREALTIME" >"$2"
    printf '%s\n' "$line" >>"$1"
  done
}

# Starts the client at $geometry with the marks going to $work/marks; waits
# for "<Ready>" and, when $1 is given, for the first frame painted, and
# appends "start SECONDS" to $1: from just before the fork to the client's
# first buffer swap (its "P" mark, on the same clock as $EPOCHREALTIME).
start_client() {
  local t0
  dport=$(free_port) && sport=$(free_port "$dport") || fail "no free port"
  notes_seen_home "$work/home"
  : >"$work/marks"
  : >"$work/client.log"
  rm -f "$work/ready"
  t0=$EPOCHREALTIME
  (cd "$work/home" && HOME="$work/home" PATH="$bindir:$PATH" \
    LD_PRELOAD="$bindir/libquivane_bench_marks.so" QUIVANE_BENCH_MARKS="$work/marks" \
    exec "$bindir/quivane7" -geometry "$geometry" -externalcmds -externalcmdport "$dport" \
      -ports "$sport" -c) > >(stamp_ready "$work/client.log" "$work/ready") 2>&1 &
  cpid=$!
  for _ in $(seq 1 3000); do [ -s "$work/ready" ] && break; sleep 0.005; done
  [ -s "$work/ready" ] || fail "the client did not become ready"
  [ -n "${1:-}" ] || return 0
  local painted=""
  for _ in $(seq 1 1000); do
    painted=$(awk '$1 == "P" {print $2; exit}' "$work/marks")
    [ -n "$painted" ] && break
    sleep 0.005
  done
  [ -n "$painted" ] || fail "the client painted no frame after \"<Ready>\""
  echo "start $(awk -v a="$t0" -v b="$painted" 'BEGIN {print b - a}')" >>"$1"
  return 0
}

stop_client() {
  "$bindir/quivane_drive" "$dport" 30 <<<'!quit' >/dev/null
  wait "$cpid"
  cpid=""
}

# Finds the -geometry of the main window whose graphics area is gw x gh:
# the window's other rows and columns take the same room at nearby sizes.
calibrate() {
  local w=1126 h=1079 pw ph
  for _ in 1 2 3 4; do
    geometry="${w}x${h}+0+0"
    start_client
    read -r _ pw ph _ < <(echo "!picture $work/calibrate.ppm" |
      "$bindir/quivane_drive" "$dport" 60 | grep '^picture ')
    stop_client
    [ "${pw:-0}" = "$gw" ] && [ "${ph:-0}" = "$gh" ] && return 0
    [ -n "${pw:-}" ] || fail "no graphics area to measure"
    w=$((w + gw - pw))
    h=$((h + gh - ph))
  done
  fail "no main window size gives a ${gw}x${gh} graphics area (last ${pw}x${ph})"
}

# "idle_cpu PER_CENT": client $1's CPU time over 3 s with the pointer resting
# in the middle of its main window (inside the graphics area).
idle_share() {
  local hz ticks0 ticks1 w h
  hz=$(getconf CLK_TCK)
  w=${geometry%%x*}
  h=${geometry#*x}
  h=${h%%+*}
  xdotool mousemove $((w / 2)) $((h / 2)) 2>/dev/null || return 1
  sleep 1
  ticks0=$(awk '{print $14 + $15}' "/proc/$1/stat") || return 1
  sleep 3
  ticks1=$(awk '{print $14 + $15}' "/proc/$1/stat") || return 1
  awk -v a="$ticks0" -v b="$ticks1" -v hz="$hz" 'BEGIN {print "idle_cpu", 100 * (b - a) / hz / 3}'
}

# The results figures of one run from the drive's marks ($1: "NAME SECONDS
# MONOTONIC") and the client's ($2): "name value" lines; a figure whose
# exchange or frame is missing is left out (the row then fails the bench).
results_figures() {
  awk 'FNR == NR { if ($1 ~ /_(from|to)$/) mark[$1] = $3; next }
    $1 == "W" { w[++nw] = $2; next }
    $1 == "X" {
      # X keyword... t_request t_first t_last out in reads largest channel
      k = $2; for (f = 3; f <= NF - 8; f++) k = k " " $f
      nx++; kw[nx] = k; req[nx] = $(NF - 7); last[nx] = $(NF - 5)
    }
    # The first swap after t.
    function swap_after(t,   i) { for (i = 1; i <= nw; i++) if (w[i] > t) return w[i]; return -1 }
    # The last reply byte of the exchanges from t0 to t1.
    function last_before(t0, t1,   i, m) {
      m = t0
      for (i = 1; i <= nx; i++) if (req[i] >= t0 && last[i] <= t1 && last[i] > m) m = last[i]
      return m
    }
    # The first exchange with keyword k from t0 on.
    function first_of(k, t0,   i) {
      for (i = 1; i <= nx; i++) if (kw[i] == k && req[i] >= t0) return i
      return 0
    }
    # The time of mark m, -1 when the drive gave none (looked up without making it).
    function at(m) { return (m in mark) ? mark[m] : -1 }
    # The frame after the lines from mark a to mark b, from t0 (-1: from a).
    function frame(name, a, b, t0,   f) {
      if (at(a) < 0 || at(b) < 0) return
      f = swap_after(last_before(at(a), at(b)))
      if (f >= 0) print name, f - (t0 < 0 ? at(a) : t0)
    }
    # The first exchange with keyword k after mark m, 0 when none or no mark.
    function after(k, m) { return at(m) < 0 ? 0 : first_of(k, at(m)) }
    END {
      frame("colour", "colour_from", "colour_to", -1)
      split("iso_frame isosurf colour_to iso_to clip_frame clip iso_to clip_to", d, " ")
      for (j = 1; j <= 8; j += 4)
        if (i = after(d[j + 1], d[j + 2])) frame(d[j], d[j + 2], d[j + 3], req[i])
      if (i = after("traces", "traces_from")) {
        print "traces_reply", last[i] - req[i]
        frame("traces_100", "traces_from", "traces_to", req[i])
      }
      # The gradient is made when its values are first needed, so its row
      # runs on to the last reply byte of the line that activates it.
      if ((i = after("compute gradient", "traces_to")) && at("calc_to") >= 0)
        print "calc_grad", last_before(req[i], at("calc_to")) - req[i]
      frame("colour_calc", "colour_calc_from", "colour_calc_to", -1)
      frame("colour_flow", "colour_flow_from", "colour_flow_to", -1)
    }' "$1" "$2"
}

# Nodes along each side of benchmark grid $1: big_1m, big_4m, big_8m.
grid_side() {
  case $1 in
    big_4m) echo 160 ;;
    big_8m) echo 200 ;;
    *) echo 100 ;;
  esac
}

# One run on grid $1: appends "name value" lines to $2.
one_run() {
  local grid=$1 res=$2 n spid
  start_client "$res"
  for _ in $(seq 1 400); do spid=$(server_of "$cpid") && break; sleep 0.005; done
  [ -n "$spid" ] || fail "no stand-in server found below the client"
  n=$(grid_side "$grid")
  # run.txt, with a capture of the graphics area once the read is answered
  # and the peak memory of both processes once the grid is read and turned,
  # then results.txt.
  local t=$'\t'
  awk -v n="$n" -v extra="DATA=$data${t}GRID=$grid${t}TURNED=$work/turned.ppm" \
      -f "$src/tools/bench/places.awk" "$src/tools/bench/run.txt" "$src/tools/bench/results.txt" |
    sed -e "/^!mark read_to/a !picture $work/picture.ppm" \
        -e "/^!mark colour_from/i !hwm read_turned_mb $cpid $spid" |
    "$bindir/quivane_drive" "$dport" 600 >"$work/drive" || fail "a line of run.txt or results.txt failed"
  idle_share "$cpid" >>"$res" || fail "no idle CPU share of the client"
  read -r _ pw ph _ drawn _ < <(grep '^picture ' "$work/drive" | head -n1)
  [ "${pw:-0}x${ph:-0}" = "${gw}x${gh}" ] || fail "graphics area ${pw:-?}x${ph:-?}, not ${gw}x${gh}"
  # The grid's border covers several per cent of the area; the empty scene
  # nothing.
  [ "${drawn:-0}" -ge $((gw * gh / 100)) ] || fail "the model is not on the screen after the read"
  local tones
  read -r _ _ _ _ _ tones < <(grep '^picture ' "$work/drive" | sed -n 2p)
  [ "${tones:-0}" -ge 3 ] || fail "the model is not shaded (${tones:-0} tones of its sides, 3 wanted)"
  convert "$work/picture.ppm" "$out/$grid-read.png" 2>/dev/null
  convert "$work/turned.ppm" "$out/$grid-turned.png" 2>/dev/null
  local cmb smb
  read -r _ cmb smb < <(grep '^read_turned_mb ' "$work/drive")
  [[ ${cmb:--} != - && ${smb:--} != - ]] || fail "no peak memory once the grid was read and turned"
  awk -v c="$cmb" -v s="$smb" 'BEGIN {print "client_mb", c; print "server_mb", s
                                      print "both_mb", c + s}' >>"$res"
  cmb=$(hwm_mb "$cpid") smb=$(hwm_mb "$spid")
  awk -v c="$cmb" -v s="$smb" 'BEGIN {print "client_mb_results", c; print "server_mb_results", s
                                      print "both_mb_results", c + s}' >>"$res"
  stop_client
  # The drive's marks and the client's (written by the time it has ended).
  awk '$1 == "read_from" {a = $2} $1 == "read_to" {print "read", $2 - a}
       $1 == "repeat" {print "rotate", $2 / $3}' "$work/drive" >>"$res"
  local from
  from=$(awk '$1 == "read_from" {print $3}' "$work/drive")
  awk -v from="$from" '
    $1 == "X" && $2 == "loadp_many" && !x {x = 1; req = $3; first = $4; last = $5; bytes = $7
                                           channel = $10}
    $1 == "F" && !f {f = $2}
    $1 == "S" && !s {s = $2}
    END {
      if (!x) exit 1
      if (f) print "first_frame", f - from
      print "loadp", last - req
      print "xfer_mb", bytes / 1e6
      print "xfer_s", last - first
      if (last > first) print "xfer_rate", bytes / 1e6 / (last - first)
      print "bytes", bytes
      print "channel", channel
    }' "$work/marks" >"$work/xfer" || fail "no \"loadp_many\" exchange in the client's marks"
  grep -q '^F ' "$work/marks" || echo "bench: no frame called the new lists; first_frame is missing" >&2
  grep -v '^bytes \|^channel ' "$work/xfer" >>"$res"
  results_figures "$work/drive" "$work/marks" >>"$res" || fail "the results' marks could not be read"
  cat "$work/drive" "$work/marks" >"$out/$grid-marks.txt"
  # The limit: the same bytes over the same kind of channel, each coordinate
  # array's size (the reply's largest) per write and per read.
  local bytes loop channel
  bytes=$(awk '$1 == "bytes" {print $2}' "$work/xfer")
  channel=$(awk '$1 == "channel" {print $2}' "$work/xfer")
  case $channel in fifo | tcp) ;; *) fail "the transfer's channel is not known (${channel:-none})" ;; esac
  loop=$("$bindir/quivane_loopcopy" "$bytes" $((4 * n * n * n)) "$channel") ||
    fail "the loopback copy failed"
  awk -v loop="$loop" '$1 == "xfer_rate" {split(loop, l, " "); print "loop_rate", l[4]
                                          if (l[4] > 0) print "xfer_share", $2 / l[4]}' \
    "$work/xfer" >>"$res"
  local t0 t1 rc
  t0=$EPOCHREALTIME
  "$bindir/quivane7.server" -data "$data/$grid.xyz" -result "$data/$grid.q" >"$work/srv_read" 2>&1
  rc=$?
  t1=$EPOCHREALTIME
  if [ "$rc" != 0 ]; then
    cat "$work/srv_read" >&2
    fail "the stand-in failed reading $grid (exit status $rc)"
  fi
  echo "srv_read $(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')" >>"$res"
  # The values of one variable: the grid's Density, by its id in the stand-in's summary.
  local id vals vbytes vrate vloop
  id=$("$bindir/quivane7.server" -data "$data/$grid.xyz" -result "$data/$grid.q" -summary |
    sed -n 's/^variable \([0-9]*\) "Density".*/\1/p')
  [ -n "$id" ] || fail "no Density in $grid"
  vals=$("$bindir/quivane_xferbench" "$bindir/quivane7.server" "$data/$grid.xyz" "$data/$grid.q" \
    "$id" 3 2>/dev/null) || fail "the values transfer failed"
  read -r _ vbytes _ vrate <<<"$vals"
  vloop=$("$bindir/quivane_loopcopy" "$vbytes" "$vbytes" tcp) || fail "the loopback copy failed"
  awk -v b="$vbytes" -v r="$vrate" -v l="$vloop" 'BEGIN {
    split(l, a, " "); print "vals_mb", b / 1e6; print "vals_rate", r; print "vals_loop", a[4]
    if (a[4] > 0) print "vals_share", r / a[4] }' >>"$res"
  # Derived parts: "iso SECONDS TRIANGLES" and "clip SECONDS ELEMENTS".
  derived "$grid" "" >>"$res"
}

# The derived parts of grid $1 (quivane_derivedbench): their rows, each
# name prefixed by $2; the bench fails when the tool fails or a row is
# missing.
derived() {
  local id got
  id=$("$bindir/quivane7.server" -data "$data/$1.xyz" -result "$data/$1.q" -summary |
    sed -n 's/^variable \([0-9]*\) "Density".*/\1/p')
  [ -n "$id" ] || fail "no Density in $1"
  got=$("$bindir/quivane_derivedbench" "$bindir/quivane7.server" "$data/$1.xyz" "$data/$1.q" "$id" 5 \
    2>"$work/derived.err") || {
    cat "$work/derived.err" >&2
    fail "the derived parts of $1 failed"
  }
  awk -v p="$2" '$1 == "iso" || $1 == "clip" {print p $1, $2; print p $1 "_elems", $3; n++}
                 END {exit n != 2}' <<<"$got" || fail "the derived parts of $1 gave no iso or clip row"
}

stats() {  # name file -> "median min max count"
  awk -v n="$1" '$1 == n {print $2}' "$2" | sort -g |
    awk '{v[NR] = $1} END {if (NR == 0) {print "- - - 0"; exit}
         m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
         printf "%.3f %.3f %.3f %d\n", m, v[1], v[NR], NR}'
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
calibrate
names="start read first_frame loadp xfer_mb xfer_s xfer_rate loop_rate xfer_share srv_read rotate"
names="$names client_mb server_mb both_mb client_mb_results server_mb_results both_mb_results"
names="$names vals_mb vals_rate vals_loop vals_share iso iso_elems clip clip_elems"
names="$names colour iso_frame clip_frame colour_flow traces_reply traces_100 calc_grad colour_calc idle_cpu"
units="s s s s MB s MB/s MB/s ratio s fps MB MB MB MB MB MB MB MB/s MB/s ratio s count s count"
units="$units s s s s s s s s %"
# Goals set for the figures (at most, or for the rates at least) and the
# reference figures, by grid and figure; "-" where there is none. A figure
# the reference was measured for on the row's grid has its goal as a share
# of the reference's figure (shares, below); these goals are for rows the
# reference was never measured on (the stand-in alone, the client's own
# outputs, the larger grids).
declare -A goal=([big_4m.first_frame]=0.45 [big_4m.rotate]=30 [big_1m.both_mb]=200
                 [big_4m.both_mb]=400 [big_1m.iso]=0.035 [big_1m.clip]=0.035
                 [big_1m.calc_grad]=0.060 [big_1m.clip_drag]=10
                 [big_1m.line_1000]=0.05 [big_1m.over_time_10]=1.0
                 [big_1m.save_jpeg]=0.25 [big_1m.save_tiff]=0.25
                 [big_1m.movie_avi]=10 [big_1m.movie_mpeg]=20
                 [big_1m.geom_vrml]=1.0 [big_1m.geom_obj]=1.0)
# The goal of a figure as a share of the reference's on the same grid (for
# a rate, a multiple of it): a median past it means the project fell behind
# where it stood. The peak memory once the results exist is held to 0.35 of
# the reference's peak over its whole session; the 100 traces to a fifth of
# the reference's; the vector EPS save to the reference's EPS save of the
# same picture.
declare -A share=([first_frame]=0.3 [rotate]=1.5 [iso_frame]=0.5 [clip_frame]=0.5
                  [traces_100]=0.2 [traces_warm]=0.2 [both_mb_results]=0.35
                  [save_eps]=1)
# A reference figure stands beside the same phase only: the frame rows
# beside the reference's time from its request to the frame showing the new
# part, not beside its filter alone; and beside a row of the grid it was
# measured on, or naming its grid ("FIGURE@GRID"). The figures, by grid,
# and when they were measured: tools/bench/reference.txt. REFS names a file
# of reference figures measured beside this run, in the same form: they
# replace those.
declare -A ref=()
read_refs() {
  [ -r "$1" ] || fail "no reference figures in $1"
  while read -r key value _; do
    [[ $key != \#* && $key == *.* && -n $value ]] && ref[$key]=$value
  done <"$1"
}
read_refs "$src/tools/bench/reference.txt"
[ -z "${REFS:-}" ] || read_refs "$REFS"
# Each goal a share of a reference figure is made from the figure measured
# on the row's own grid alone (one named "@GRID" is of another grid), so
# that a fixed figure set beside an older reference lets nothing pass.
share_goal() {
  local s=${share[${1#*.}]:-}
  [[ -n $s && ${ref[$1]} != *@* ]] &&
    goal[$1]=$(awk -v r="${ref[$1]}" -v s="$s" 'BEGIN {printf "%.4g", s * r}')
  return 0
}
for key in "${!ref[@]}"; do share_goal "$key"; done
# REF_CMD names the reference's command where one is installed (a command
# line, split at blanks). The bench runs it right after each of its own
# runs, so that both meet the same load, as
#   $REF_CMD KIND GRID DATA_DIR SCRATCH_DIR
# KIND "session": the session of run.txt and results.txt on GRID
# (DATA_DIR/GRID.xyz and .q); "parts": the frames of parts_lines.sh on it.
# It prints a "FIGURE VALUE" line, in the unit of the bench's row, for each
# figure it measured; the median of each replaces the stored figure of that
# grid, and the goals that are shares of the reference's figures become
# shares of those measured in this run. The stored figures stand where it
# measured none, or where no REF_CMD is given.
beside() {  # KIND GRID FILE: one run of the reference, its figures appended to FILE
  [ -n "${REF_CMD:-}" ] || return 0
  mkdir -p "$work/ref"
  $REF_CMD "$1" "$2" "$data" "$work/ref" >>"$3" || fail "the reference command failed: $REF_CMD $1 $2"
}
: >"$work/ref_measured"
measured_refs() {  # GRID FILE: the medians in FILE become GRID's reference figures
  local fig med
  [ -s "$2" ] || return 0
  for fig in $(awk 'NF >= 2 {print $1}' "$2" | sort -u); do
    read -r med _ <<<"$(stats "$fig" "$2")"
    ref[$1.$fig]=$med
    share_goal "$1.$fig"
    echo "$1.$fig" >>"$work/ref_measured"
  done
}
# The frame with 1, 5 and 20 parts shown within half the reference's.
share[parts_1]=0.5 share[parts_5]=0.5 share[parts_20]=0.5
# A table row and its JSON entry: grid, figure, unit, median, min, max,
# the runs that gave the figure.  A row with fewer figures than $want runs
# is noted in $work/missing, a median over its goal (under it for a rate)
# in $work/over.
want=$runs
row() {
  local g=${goal[$1.$2]:--} r=${ref[$1.$2]:--} line
  line=$(printf '%-8s %-17s %-5s %10s %10s %10s %6s  %s' "$1" "$2" "$3" "$4" "$5" "$6" "$g" "$r")
  echo "$line" >>"$table"
  [ "${7:-0}" -ge "$want" ] || echo "$line  (${7:-0} of $want runs)" >>"$work/missing"
  if [[ $g != - && $4 != - ]] &&
    awk -v m="$4" -v g="$g" -v u="$3" 'BEGIN {exit !(u ~ /^(fps|MB\/s)$/ ? m < g : m > g)}'; then
    echo "$line" >>"$work/over"
  fi
  printf '"%s": {"unit": "%s", "median": "%s", "min": "%s", "max": "%s", "goal": "%s", "ref": "%s"}' \
    "$2" "$3" "$4" "$5" "$6" "$g" "$r"
}
json="$out/results.json"
{
  printf '{\n  "cores": %d,\n  "mesa": "%s",\n  "runs": %d,\n' "$(nproc)" "$mesa" "$runs"
  printf '  "graphics_area": "%dx%d",\n  "grids": {\n' "$gw" "$gh"
} >"$json"
table="$out/table.txt"
printf '%-8s %-17s %-5s %10s %10s %10s %6s  %s\n' grid figure unit median min max goal ref >"$table"
first=1
for grid in ${GRIDS:-big_1m big_4m}; do
  res="$work/$grid.res"
  : >"$res"
  one_run "$grid" "$work/warmup"
  : >"$work/ref-$grid.res"
  for _ in $(seq 1 "$runs"); do
    one_run "$grid" "$res"
    beside session "$grid" "$work/ref-$grid.res"
  done
  measured_refs "$grid" "$work/ref-$grid.res"
  [ $first = 1 ] || printf ',\n' >>"$json"
  first=0
  printf '    "%s": {' "$grid" >>"$json"
  sep=""
  set -- $units
  for n in $names; do
    read -r med lo hi cnt <<<"$(stats "$n" "$res")"
    printf '%s\n      %s' "$sep" "$(row "$grid" "$n" "$1" "$med" "$lo" "$hi" "$cnt")" >>"$json"
    sep=","
    shift
  done
  printf '\n    }' >>"$json"
done
# Naming: the stand-in alone reading 200,000 one-node zones (ASCII,
# multi-zone), each a part whose name must be made unique in the case.
zones="$work/zones_200k.xyz"
awk 'BEGIN {n = 200000; print n; for (z = 0; z < n; z++) print "1 1 1"
            for (z = 0; z < n; z++) print z, 0, 1}' >"$zones"
: >"$work/naming.res"
for _ in $(seq 1 "$runs"); do
  t0=$EPOCHREALTIME
  "$bindir/quivane7.server" -data "$zones" >/dev/null 2>&1 || fail "the stand-in did not read $zones"
  t1=$EPOCHREALTIME
  echo "zones_200k $(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')" >>"$work/naming.res"
done
read -r med lo hi cnt <<<"$(stats zones_200k "$work/naming.res")"
printf '\n  },\n  "naming": {\n    %s\n  },\n' "$(row naming zones_200k s "$med" "$lo" "$hi" "$cnt")" >>"$json"
# Traces: 100 seeds through the 1M grid's Momentum, the stand-in alone.
id=$("$bindir/quivane7.server" -data "$data/big_1m.xyz" -result "$data/big_1m.q" -summary |
  sed -n 's/^variable \([0-9]*\) "Momentum".*/\1/p')
[ -n "$id" ] || fail "no Momentum in big_1m"
: >"$work/traces.res"
for _ in $(seq 1 "$runs"); do
  got=$("$bindir/quivane_tracebench" "$bindir/quivane7.server" \
    "$data/big_1m.xyz" "$data/big_1m.q" "$id" 6) || fail "the traces exchange failed"
  read -r _ cold warm _ <<<"$got"
  printf 'traces_cold %s\ntraces_warm %s\n' "$cold" "$warm" >>"$work/traces.res"
done
# One block of big_1m figures: block name, unit, the runs' file, the figures;
# a table row per figure and the JSON block.
big_1m_block() {
  local block=$1 unit=$2 file=$3 sep="" n med lo hi cnt
  shift 3
  printf '  "%s": {' "$block" >>"$json"
  for n in "$@"; do
    read -r med lo hi cnt <<<"$(stats "$n" "$file")"
    printf '%s\n    %s' "$sep" "$(row big_1m "$n" "$unit" "$med" "$lo" "$hi" "$cnt")" >>"$json"
    sep=","
  done
  printf '\n  },\n' >>"$json"
}
big_1m_block traces s "$work/traces.res" traces_cold traces_warm
# Derived parts where the field is curved: the O-grid round a cylinder with
# its potential flow (isosurfaces of its Density are not planes).
: >"$work/ogrid.res"
for _ in $(seq 1 "$runs"); do derived ogrid_1m ogrid_ >>"$work/ogrid.res"; done
printf '  "ogrid_1m": {' >>"$json"
sep=""
for n in ogrid_iso ogrid_iso_elems ogrid_clip ogrid_clip_elems; do
  read -r med lo hi cnt <<<"$(stats "$n" "$work/ogrid.res")"
  unit=s
  [[ $n == *_elems ]] && unit=count
  printf '%s\n    %s' "$sep" "$(row ogrid_1m "$n" "$unit" "$med" "$lo" "$hi" "$cnt")" >>"$json"
  sep=","
done
printf '\n  },\n' >>"$json"
id=$("$bindir/quivane7.server" -data "$data/big_1m.xyz" -result "$data/big_1m.q" -summary |
  sed -n 's/^variable \([0-9]*\) "Momentum".*/\1/p')
# Queries: 1,000 samples along a line through the 1M grid, and a point over
# ten steps of its solution, the stand-in alone.
: >"$work/queries.res"
for _ in $(seq 1 "$runs"); do
  got=$("$bindir/quivane_querybench" "$bindir/quivane7.server" \
    "$data/big_1m.xyz" "$data/big_1m.q" "$id" 6) || fail "the query exchanges failed"
  read -r _ cold warm over _ <<<"$got"
  printf 'line_1000_cold %s\nline_1000 %s\nover_time_10 %s\n' "$cold" "$warm" "$over" >>"$work/queries.res"
done
big_1m_block queries s "$work/queries.res" line_1000_cold line_1000 over_time_10
# Interactive clip: a plane clip dragged across the 1M grid.
: >"$work/clipdrag.res"
for _ in $(seq 1 "$runs"); do
  got=$(QUIVANE_BENCH_GRID="$data/big_1m.xyz" QUIVANE_BENCH_Q="$data/big_1m.q" \
    "$bindir/quivane_clipdragbench" 2>"$work/clipdrag.err") || {
    tail -n 30 "$work/clipdrag.err" >&2
    fail "the interactive clip drag failed"
  }
  awk '$1 == "clip_drag" || $1 == "redraw_alone" {print $1, $2}' <<<"$got" >>"$work/clipdrag.res"
done
big_1m_block interactive fps "$work/clipdrag.res" clip_drag redraw_alone
# Outputs of the client on the 1M grid read and turned (run.txt), its
# surface coloured by Density (tools/bench/outputs.txt): the graphics window
# saved as JPEG, TIFF and vector EPS ("move_draw"), a keyframe movie of 100
# frames (two keyframes, 98 sub-frames between) recorded as AVI and as MPEG,
# and the surface written as VRML ("savegeom:") and as OBJ ("test: wave"):
# each from its line sent to its answer, after one JPEG save that is not
# timed (it waits for the new colours drawn).  The movies must hold 100
# frames.
# Each movie's first and last frames, decoded, are the screen captured at
# the first and the last keyframe: the same pixels in the uncompressed AVI,
# within a tenth of the colour range on all but a hundredth of the area in
# the MPEG; the two keyframes' screens must differ on more than that (else
# the check could not tell a frame from the other).
movie_pictures() {
  local movie=$1 tag tol at n shot other
  tag=$(basename "$movie")
  tol=0
  [[ $movie == *.avi ]] || tol=$((gw * gh / 100))
  n=$(compare -metric AE -fuzz 10% "$work/key_first.ppm" "$work/key_last.ppm" null: 2>&1)
  [ "${n%%[^0-9]*}" -gt $((gw * gh / 100)) ] 2>/dev/null ||
    fail "the movie's two keyframes show the same picture (${n:-no} pixels apart)"
  for at in first last; do
    if [ $at = first ]; then n=0; else n=99; fi
    shot="$work/key_$at.ppm"
    ffmpeg -v error -y -i "$movie" -vf "select=eq(n\,$n)" -frames:v 1 "$work/frame_$at.ppm" ||
      fail "$tag: frame $((n + 1)) could not be decoded"
    other=$(compare -metric AE -fuzz 10% "$work/frame_$at.ppm" "$shot" null: 2>&1)
    [ "${other%%[^0-9]*}" -le "$tol" ] 2>/dev/null ||
      fail "$tag: frame $((n + 1)) is not the screen at the $at keyframe (${other:-no} pixels apart, $tol allowed)"
  done
}
t=$'\t'
: >"$work/outputs.res"
for _ in $(seq 1 "$runs"); do
  start_client
  awk -v n=100 -v extra="DATA=$data${t}GRID=big_1m${t}TURNED=$work/turned.ppm${t}OUT=$work" \
      -f "$src/tools/bench/places.awk" "$src/tools/bench/run.txt" "$src/tools/bench/outputs.txt" |
    "$bindir/quivane_drive" "$dport" 600 >"$work/drive_out" || fail "a line of outputs.txt failed"
  stop_client
  for movie in movie.avi movie.mpg; do
    frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
      -of csv=p=0 "$work/$movie" 2>/dev/null)
    [ "$frames" = 100 ] || fail "$movie holds ${frames:-no} frames, not 100"
    movie_pictures "$work/$movie"
  done
  awk '$1 ~ /^out_.*_from$/ {a[substr($1, 5, length($1) - 9)] = $2}
       $1 ~ /^out_.*_to$/ {n = substr($1, 5, length($1) - 7); print n, $2 - a[n]}' \
    "$work/drive_out" >>"$work/outputs.res"
done
big_1m_block outputs s "$work/outputs.res" save_jpeg save_tiff save_eps movie_avi movie_mpeg geom_vrml geom_obj
# The frame with 1, 5 and 20 parts shown (tools/bench/parts_lines.sh): the
# 1M grid's border alone, with 4 isosurfaces of its Density inside it, then
# with 15 more, each the seconds a "view_transf: rotate 1 0 0" line takes
# over 10 of them (parts_1, parts_5, parts_20), and the cost of each part
# added as a share of the one-part frame, (parts_20 - parts_1) / 19 /
# parts_1 (part_cost; goal: a tenth at most). The isosurfaces lie inside the
# border, so each count's picture must still show the model.
: >"$work/parts.res"
: >"$work/ref-parts.res"
for _ in $(seq 1 "$runs"); do
  start_client
  "$src/tools/bench/parts_lines.sh" "$(grid_side big_1m)" "$data" big_1m "$work" 10 |
    "$bindir/quivane_drive" "$dport" 900 >"$work/drive_parts" || fail "a line of the parts frames failed"
  stop_client
  awk -v least=$((gw * gh / 100)) '
    $1 == "repeat" {f[++k] = $3 / $2}
    $1 == "picture" && $5 < least {bad = 1}
    END {
      if (k != 3 || bad) exit 1
      print "parts_1", f[1]; print "parts_5", f[2]; print "parts_20", f[3]
      print "part_cost", (f[3] - f[1]) / 19 / f[1]
    }' "$work/drive_parts" >>"$work/parts.res" ||
    fail "the frames with 1, 5 and 20 parts gave no figures or lost the model"
  beside parts big_1m "$work/ref-parts.res"
done
for c in 1 5 20; do convert "$work/parts_$c.ppm" "$out/parts_$c.png" 2>/dev/null; done
measured_refs big_1m "$work/ref-parts.res"
goal[big_1m.part_cost]=0.1
printf '  "parts": {' >>"$json"
sep=""
set -- s s s ratio
for n in parts_1 parts_5 parts_20 part_cost; do
  read -r med lo hi cnt <<<"$(stats "$n" "$work/parts.res")"
  printf '%s\n    %s' "$sep" "$(row big_1m "$n" "$1" "$med" "$lo" "$hi" "$cnt")" >>"$json"
  sep=","
  shift
done
printf '\n  },\n' >>"$json"
# Scale: 4,000 of 200,000 zones made parts, and 1,700 part copies, in the
# client (tools/bench/scale.sh, SCALE_RUNS runs, 1 unless given).
: >"$work/scale.res"
for _ in $(seq 1 "${SCALE_RUNS:-1}"); do
  "$src/tools/bench/scale.sh" "$bindir" >>"$work/scale.res" || fail "the scale cases failed"
done
want=${SCALE_RUNS:-1}
printf '  "scale": {' >>"$json"
sep=""
for n in parts_4000 copy_1700 copy_first_100 copy_last_100; do
  read -r med lo hi cnt <<<"$(stats "$n" "$work/scale.res")"
  printf '%s\n    %s' "$sep" "$(row zones_200k "$n" s "$med" "$lo" "$hi" "$cnt")" >>"$json"
  sep=","
done
printf '\n  },\n' >>"$json"
# The same copies on 4,000 quadrilaterals, each part drawn: the client's
# processor time of the last hundred within twice the first hundred's
# (copy_growth, their ratio) when a copy costs what one part costs.
: >"$work/quads.res"
for _ in $(seq 1 "${SCALE_RUNS:-1}"); do
  "$src/tools/bench/scale.sh" "$bindir" quads >>"$work/quads.res" || fail "the scale case of quads failed"
done
goal[quads_4000.copy_growth]=2
printf '  "scale_quads": {' >>"$json"
sep=""
set -- s s s s s s ratio
for n in parts_4000 copy_1700 copy_first_100 copy_last_100 copy_first_100_cpu copy_last_100_cpu copy_growth; do
  read -r med lo hi cnt <<<"$(stats "$n" "$work/quads.res")"
  printf '%s\n    %s' "$sep" "$(row quads_4000 "$n" "$1" "$med" "$lo" "$hi" "$cnt")" >>"$json"
  sep=","
  shift
done
printf '\n  },\n' >>"$json"
# The copies as a user meets them: a quadrilateral on the screen copied
# 1,700 times, the scene growing with every copy; the client's processor
# time of the last hundred within twice the first hundred's.
: >"$work/copies.res"
for _ in $(seq 1 "${SCALE_RUNS:-1}"); do
  "$src/tools/bench/scale.sh" "$bindir" copies >>"$work/copies.res" || fail "the scale case of copies failed"
done
goal[copies_1702.copy_growth]=2
printf '  "scale_copies": {' >>"$json"
sep=""
set -- s s s s s ratio
for n in copy_1700 copy_first_100 copy_last_100 copy_first_100_cpu copy_last_100_cpu copy_growth; do
  read -r med lo hi cnt <<<"$(stats "$n" "$work/copies.res")"
  printf '%s\n    %s' "$sep" "$(row copies_1702 "$n" "$1" "$med" "$lo" "$hi" "$cnt")" >>"$json"
  sep=","
  shift
done
printf '\n  },\n' >>"$json"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
printf '  "load_average": {"before": "%s", "after": "%s"}\n}\n' "$load_before" "$load_after" >>"$json"
# The table ends with the rows that are missing or over their goal; either
# fails the bench.
status=0
if [ -s "$work/missing" ]; then
  { echo; echo "missing (a tool or a mark gave no figure):"; cat "$work/missing"; } >>"$table"
  status=1
fi
if [ -s "$work/over" ]; then
  { echo; echo "over their goal:"; cat "$work/over"; } >>"$table"
  status=1
else
  { echo; echo "over their goal: none"; } >>"$table"
fi
sed -n 's/^#: //p' "$src/tools/bench/reference.txt" >>"$table"
[ -z "${REFS:-}" ] || echo "reference figures replaced from $REFS" >>"$table"
if [ -s "$work/ref_measured" ]; then
  echo "reference figures measured in this run beside each of its runs ($REF_CMD):" \
    "$(sort -u "$work/ref_measured" | tr '\n' ' ')" >>"$table"
elif [ -z "${REF_CMD:-}" ]; then
  echo "no reference measured in this run (REF_CMD unset): the goals shares of its figures are of the stored ones" >>"$table"
fi
echo "cores $(nproc), $mesa, graphics area ${gw}x${gh}, $runs runs after a warm-up"
echo "load average (1, 5, 15 min): before $load_before, after $load_after"
cat "$table"
echo "== $json =="
exit $status

#!/usr/bin/env bash
# The scale cases of make bench, alone: the client with a local stand-in
# under a private Xvfb, driven over its driver link, on a PLOT3D case
# (ASCII, multi-zone) of CASE:
#   zones (the default)  200,000 one-node zones, nothing of them to draw
#   quads                4,000 zones of 2x2x1 nodes side by side, each one
#                        quadrilateral drawn (the parts' names alike but
#                        for their numbers)
#   copies               two such zones, two parts drawn: the copies then
#                        make the scene grow from two parts to 1,702, as a
#                        user copying a part on the screen meets it
#   parts_4000   "data_partbuild: create" of 4,000 of its zones (parts_2:
#                both, in the copies case), each a part, from the line sent
#                to its answer
#   copy_1700    1,700 "part: copy" lines of one part, played with no delay;
#                copy_first_100 and copy_last_100 the first and the last
#                hundred of them (the same when a copy costs the same
#                however many parts there are)
#   parts_4000_cpu, copy_1700_cpu, copy_first_100_cpu, copy_last_100_cpu
#                the processor seconds the client, its stand-in and the X
#                server spent in each (what the wall time has beyond their
#                sum was spent waiting)
#   copy_growth  the client's processor seconds of the last hundred copies
#                over the first hundred's (2 at most when a copy costs what
#                the copied part costs, whatever the parts already there)
# Prints "NAME SECONDS" lines ("NAME CLIENT SERVER X" for the _cpu ones).
#   tools/bench/scale.sh BUILD_DIR [CASE]
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
bindir=$(cd "${1:?the build directory}" && pwd)
export QUIVANE7_HOME="${QUIVANE7_HOME:-$src/home}"
. "$src/tools/bench/session.sh"
private_xvfb || exit 1
fail() { echo "scale: $*" >&2; [ -s "$work/client.log" ] && tail -20 "$work/client.log" >&2; exit 1; }

kind=${2:-zones}
zones=200000 made=4000  # zones in the grid, and of them made parts
case $kind in
  zones)
    grid=zones_200k.xyz
    awk 'BEGIN {n = 200000; print n; for (z = 0; z < n; z++) print "1 1 1"
                for (z = 0; z < n; z++) print z, 0, 1}' >"$work/$grid" ;;
  quads|copies)
    # Rows of 80 unit squares, a gap between neighbours.
    zones=4000 made=4000
    [ "$kind" = copies ] && zones=2 made=2
    grid=quads_$zones.xyz
    awk -v n="$zones" 'BEGIN {print n; for (z = 0; z < n; z++) print "2 2 1"
                for (z = 0; z < n; z++) {
                  x = z % 80; y = int(z / 80)
                  print x, x + 0.8, x, x + 0.8, y, y, y + 0.8, y + 0.8, 0, 0, 0, 0 } }' >"$work/$grid" ;;
  *) fail "no scale case $kind (zones, quads or copies)" ;;
esac
hundreds=${COPY_HUNDREDS:-17}

dport=$(free_port) && sport=$(free_port "$dport") || fail "no free port"
notes_seen_home "$work/home"
(cd "$work/home" && HOME="$work/home" PATH="$bindir:$PATH" \
  exec "$bindir/quivane7" -externalcmds -externalcmdport "$dport" -ports "$sport" -c) \
  >"$work/client.log" 2>&1 &
cpid=$!
# The stand-in the client starts at once (-c).
spid=""
for _ in $(seq 1 600); do
  spid=$(pgrep -P "$cpid" -x quivane7.server | head -n1)
  [ -n "$spid" ] && break
  sleep 0.1
done
[ -n "$spid" ] || fail "no stand-in started"
cpu() { echo "!cpu $1 $cpid $spid $xpid"; }

{
  printf '%s\n' "command: delay 0" "data: format plot3d" "data: path $work" \
    "data: geometry $grid" "data: plot3diblank OFF" "data: plot3dmulti_zone ON" \
    "data: plot3dread_as ascii" "data: plot3ddimension 3d" "data: read" \
    "data_partbuild: plot3ddomain inside" "data_partbuild: plot3dselect_zone_begin"
  seq 1 "$made" | xargs -n 40 echo
  printf '%s\n' "data_partbuild: plot3dselect_zone_end" "data_partbuild: plot3dstep 1 1 1" \
    "$(cpu parts_cpu_from)" "!mark parts_from" "data_partbuild: create" "!mark parts_to" \
    "$(cpu parts_cpu_to)" "data_partbuild: end" \
    "part: select_begin" " 1" "part: select_end" "$(cpu copy_cpu_from)" "!mark copy_from"
  for k in $(seq 1 "$hundreds"); do
    [ "$k" = "$hundreds" ] && cpu last_cpu_from
    echo "!repeat 100 part: copy"
    [ "$k" = 1 ] && cpu first_cpu_to
  done
  echo "!mark copy_to"
  cpu copy_cpu_to
  echo "!quit"
} | "$bindir/quivane_drive" "$dport" 3600 >"$work/drive" || fail "a line was not answered ok"
wait "$cpid"
cpid=""
awk -v made="$made" '$1 == "parts_from" {a = $2} $1 == "parts_to" {printf "parts_%d %.2f\n", made, $2 - a}
     $1 == "copy_from" {c = $2} $1 == "copy_to" {printf "copy_1700 %.2f\n", $2 - c}
     $1 == "repeat" {r[++n] = $3}
     $1 ~ /_cpu_(from|to)$/ {for (k = 2; k <= 4; k++) u[$1, k] = $k}
     function cpu(name, from, to,   k) {
       printf "%s_cpu", name
       for (k = 2; k <= 4; k++) printf " %.2f", u[to, k] - u[from, k]
       printf "\n"
     }
     END {printf "copy_first_100 %.2f\ncopy_last_100 %.2f\n", r[1], r[n]
          cpu("parts_" made, "parts_cpu_from", "parts_cpu_to")
          cpu("copy_1700", "copy_cpu_from", "copy_cpu_to")
          cpu("copy_first_100", "copy_cpu_from", "first_cpu_to")
          cpu("copy_last_100", "last_cpu_from", "copy_cpu_to")
          first = u["first_cpu_to", 2] - u["copy_cpu_from", 2]
          last = u["copy_cpu_to", 2] - u["last_cpu_from", 2]
          if (first > 0) printf "copy_growth %.2f\n", last / first}' "$work/drive"

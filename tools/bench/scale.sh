#!/usr/bin/env bash
# The scale cases of make bench, alone: the client with a local stand-in
# under a private Xvfb, driven over its driver link, on a PLOT3D case of
# 200,000 one-node zones (ASCII, multi-zone):
#   parts_4000   "data_partbuild: create" of 4,000 of its zones, each a
#                part, from the line sent to its answer
#   copy_1700    1,700 "part: copy" lines of one part, played with no delay;
#                copy_first_100 and copy_last_100 the first and the last
#                hundred of them (the same when a copy costs the same
#                however many parts there are)
#   parts_4000_cpu, copy_1700_cpu   the processor seconds the client, its
#                stand-in and the X server spent in each of the two (what
#                the wall time has beyond their sum was spent waiting)
# Prints "NAME SECONDS" lines ("NAME CLIENT SERVER X" for the _cpu ones).
#   tools/bench/scale.sh BUILD_DIR
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
bindir=$(cd "${1:?the build directory}" && pwd)
export QUIVANE7_HOME="${QUIVANE7_HOME:-$src/home}"
. "$src/tools/bench/session.sh"
private_xvfb || exit 1
fail() { echo "scale: $*" >&2; [ -s "$work/client.log" ] && tail -20 "$work/client.log" >&2; exit 1; }

awk 'BEGIN {n = 200000; print n; for (z = 0; z < n; z++) print "1 1 1"
            for (z = 0; z < n; z++) print z, 0, 1}' >"$work/zones_200k.xyz"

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
    "data: geometry zones_200k.xyz" "data: plot3diblank OFF" "data: plot3dmulti_zone ON" \
    "data: plot3dread_as ascii" "data: plot3ddimension 3d" "data: read" \
    "data_partbuild: plot3ddomain inside" "data_partbuild: plot3dselect_zone_begin"
  seq 1 4000 | xargs -n 40 echo
  printf '%s\n' "data_partbuild: plot3dselect_zone_end" "data_partbuild: plot3dstep 1 1 1" \
    "$(cpu parts_cpu_from)" "!mark parts_from" "data_partbuild: create" "!mark parts_to" \
    "$(cpu parts_cpu_to)" "data_partbuild: end" \
    "part: select_begin" " 1" "part: select_end" "$(cpu copy_cpu_from)" "!mark copy_from"
  for k in $(seq 1 "${COPY_HUNDREDS:-17}"); do
    echo "!repeat 100 part: copy"
  done
  echo "!mark copy_to"
  cpu copy_cpu_to
  echo "!quit"
} | "$bindir/quivane_drive" "$dport" 3600 >"$work/drive" || fail "a line was not answered ok"
wait "$cpid"
cpid=""
awk '$1 == "parts_from" {a = $2} $1 == "parts_to" {printf "parts_4000 %.2f\n", $2 - a}
     $1 == "copy_from" {c = $2} $1 == "copy_to" {printf "copy_1700 %.2f\n", $2 - c}
     $1 == "repeat" {r[++n] = $3}
     $1 ~ /_cpu_(from|to)$/ {for (k = 2; k <= 4; k++) u[$1, k] = $k}
     END {printf "copy_first_100 %.2f\ncopy_last_100 %.2f\n", r[1], r[n]
          split("parts copy", w, " ")
          for (i = 1; i <= 2; i++)
            printf "%s_cpu %.2f %.2f %.2f\n", w[i] == "parts" ? "parts_4000" : "copy_1700",
                   u[w[i] "_cpu_to", 2] - u[w[i] "_cpu_from", 2],
                   u[w[i] "_cpu_to", 3] - u[w[i] "_cpu_from", 3],
                   u[w[i] "_cpu_to", 4] - u[w[i] "_cpu_from", 4]}' "$work/drive"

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
# Prints "NAME SECONDS" lines.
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
mkdir -p "$work/home"
(cd "$work/home" && HOME="$work/home" PATH="$bindir:$PATH" \
  exec "$bindir/quivane7" -externalcmds -externalcmdport "$dport" -ports "$sport" -c) \
  >"$work/client.log" 2>&1 &
cpid=$!

{
  printf '%s\n' "command: delay 0" "data: format plot3d" "data: path $work" \
    "data: geometry zones_200k.xyz" "data: plot3diblank OFF" "data: plot3dmulti_zone ON" \
    "data: plot3dread_as ascii" "data: plot3ddimension 3d" "data: read" \
    "data_partbuild: plot3ddomain inside" "data_partbuild: plot3dselect_zone_begin"
  seq 1 4000 | xargs -n 40 echo
  printf '%s\n' "data_partbuild: plot3dselect_zone_end" "data_partbuild: plot3dstep 1 1 1" \
    "!mark parts_from" "data_partbuild: create" "!mark parts_to" "data_partbuild: end" \
    "part: select_begin" " 1" "part: select_end" "!mark copy_from"
  for k in $(seq 1 "${COPY_HUNDREDS:-17}"); do
    echo "!repeat 100 part: copy"
  done
  echo "!mark copy_to"
  echo "!quit"
} | "$bindir/quivane_drive" "$dport" 3600 >"$work/drive" || fail "a line was not answered ok"
wait "$cpid"
cpid=""
awk '$1 == "parts_from" {a = $2} $1 == "parts_to" {printf "parts_4000 %.2f\n", $2 - a}
     $1 == "copy_from" {c = $2} $1 == "copy_to" {printf "copy_1700 %.2f\n", $2 - c}
     $1 == "repeat" {r[++n] = $3}
     END {printf "copy_first_100 %.2f\ncopy_last_100 %.2f\n", r[1], r[n]}' "$work/drive"

#!/usr/bin/env bash
# Runs a command under a private Xvfb on a free display; the server is always stopped.
# Usage: with-xvfb.sh command [args...]
set -u
dpyfile=$(mktemp)
# A temporary directory of this run's own: every client the tests start
# leaves its session record there, and it goes at the end.
runtmp=$(mktemp -d "${TMPDIR:-/tmp}/quivane_run.XXXXXX") || exit 1
Xvfb -displayfd 3 -screen 0 1280x1024x24 +extension GLX -nolisten tcp -noreset \
     3>"$dpyfile" >/dev/null 2>&1 &
xpid=$!
cleanup() { kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; rm -f "$dpyfile"; rm -rf "$runtmp"; }
trap cleanup EXIT INT TERM
for _ in $(seq 1 100); do
  [ -s "$dpyfile" ] && break
  kill -0 "$xpid" 2>/dev/null || { echo "with-xvfb: Xvfb failed to start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$dpyfile" ] || { echo "with-xvfb: Xvfb did not report a display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$dpyfile")"
echo "with-xvfb: DISPLAY=$DISPLAY"
export TMPDIR="$runtmp"
# Every client the tests start has a new home, so each would open the release
# notes in the PDF viewer at start: no viewer, unless a test asks for one.
export QUIVANE7_HELP_VIEWER="${QUIVANE7_HELP_VIEWER:-none}"
"$@"

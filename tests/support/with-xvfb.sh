#!/usr/bin/env bash
# Runs a command under a private Xvfb on a free display; the server is always stopped.
# Usage: with-xvfb.sh command [args...]
set -u
. "$(dirname "$0")/xvfb_lib.sh"
# A temporary directory of this run's own: every client the tests start
# leaves its session record there, and it goes at the end.
runtmp=$(mktemp -d "${TMPDIR:-/tmp}/quivane_run.XXXXXX") || exit 1
xpid=""
cleanup() { xvfb_stop; rm -rf "$runtmp"; }
trap cleanup EXIT INT TERM
TMPDIR="$runtmp" xvfb_start 1280x1024x24 || { echo "with-xvfb: Xvfb failed to start" >&2; exit 1; }
echo "with-xvfb: DISPLAY=$DISPLAY"
export TMPDIR="$runtmp"
# Every client the tests start has a new home, so each would open the release
# notes in the PDF viewer at start: no viewer, unless a test asks for one.
export QUIVANE7_HELP_VIEWER="${QUIVANE7_HELP_VIEWER:-none}"
"$@"

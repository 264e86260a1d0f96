# Sourced by tests/support/with-xvfb.sh and tools/bench/session.sh: a
# private Xvfb started and stopped without polling.

xvfb_lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# How many times longer a wait may take on this machine: the whole times the
# load stands over the CPUs this shell may use (patience.sh, as CTest and the
# tests read it), and at least QTEST_PATIENCE (as the tests' own waits take
# it).
xvfb_patience() {
  local p=${QTEST_PATIENCE:-1} now
  case $p in '' | *[!0-9]* | 0) p=1 ;; esac
  now=$(sh "$xvfb_lib_dir/patience.sh")
  case $now in '' | *[!0-9]*) now=1 ;; esac
  [ "$now" -gt "$p" ] && p=$now
  echo "$p"
}

# Starts an Xvfb with a screen of $1 (WxHxD) on a display it picks itself,
# in the background ($xpid), and exports DISPLAY.  The display number comes
# through a FIFO: the read returns when the server writes it, or at once
# when the server dies first; only a server that hangs runs out its 30 s
# (times xvfb_patience).  1 (with a message) when no display came.
xvfb_start() {
  local fifo num="" dir
  dir=$(mktemp -d "${TMPDIR:-/tmp}/xvfb.XXXXXX") || return 1
  fifo="$dir/displayfd"
  mkfifo "$fifo" || { rm -rf "$dir"; return 1; }
  Xvfb -displayfd 3 -screen 0 "$1" +extension GLX -nolisten tcp -noreset \
       3>"$fifo" >/dev/null 2>&1 &
  xpid=$!
  read -r -t $((30 * $(xvfb_patience))) num <"$fifo" || true
  rm -rf "$dir"
  if [ -z "$num" ]; then
    echo "Xvfb did not report a display" >&2
    return 1
  fi
  export DISPLAY=":$num"
}

# Stops the Xvfb of xvfb_start: SIGTERM, and SIGKILL when it has not ended
# within 10 s (a server that hangs in its own shutdown must not hang the run).
xvfb_stop() {
  [ -n "${xpid:-}" ] || return 0
  kill "$xpid" 2>/dev/null || { xpid=""; return 0; }
  # Whichever ends first: the server, or a timer with no output of its own
  # (it must hold no pipe of the caller open).
  sleep 10 </dev/null >/dev/null 2>&1 &
  local timer=$!
  wait -n "$xpid" "$timer" 2>/dev/null
  kill -KILL "$xpid" 2>/dev/null
  kill "$timer" 2>/dev/null
  wait "$xpid" "$timer" 2>/dev/null
  xpid=""
}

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

# Reads the state of the server $xpid: xvfb_state, its state letter (R
# running or ready to run, S asleep, ...; "" when the kernel does not say),
# and xvfb_ran, the CPU time it has had in ns (left as it was when unknown).
xvfb_sample() {
  local ran stat rest
  xvfb_state=""
  read -r ran _ 2>/dev/null <"/proc/$xpid/schedstat" || return 0
  read -r stat 2>/dev/null <"/proc/$xpid/stat" || return 0
  rest=${stat##*) }
  xvfb_state=${rest%% *}
  xvfb_ran=$ran
}

# Starts an Xvfb with a screen of $1 (WxHxD) on a display it picks itself,
# in the background ($xpid), and exports DISPLAY.  The display number comes
# through a FIFO: the read returns when the server writes it, or at once
# when the server dies first.  A server that hangs is given up after 30 s
# (times xvfb_patience) of its own time: the time it ran or slept, not the
# time it stood ready to run while the CPUs were taken (the processes of a
# session share one scheduling group, which other sessions' loads can keep
# waiting many times longer than it runs), as the tests' own servers are
# (qtest::Xvfb).  1 (with a message) when no display came.
xvfb_start() {
  local fifo num="" dir fd part rc=1 limit own=0 now last passed ran
  dir=$(mktemp -d "${TMPDIR:-/tmp}/xvfb.XXXXXX") || return 1
  fifo="$dir/displayfd"
  mkfifo "$fifo" || { rm -rf "$dir"; return 1; }
  Xvfb -displayfd 3 -screen 0 "$1" +extension GLX -nolisten tcp -noreset \
       3>"$fifo" >/dev/null 2>&1 &
  xpid=$!
  exec {fd}<"$fifo"
  rm -rf "$dir"
  limit=$((30 * $(xvfb_patience) * 1000000000))
  last=${EPOCHREALTIME/./}
  xvfb_ran=0
  xvfb_sample
  while [ "$own" -lt "$limit" ]; do
    part=""
    read -r -t 0.2 -u "$fd" part
    rc=$?
    num+=$part
    # 0: the whole line; 1: the end of the pipe (the server ended).
    [ "$rc" -le 128 ] && break
    now=${EPOCHREALTIME/./}
    passed=$(((now - last) * 1000))
    last=$now
    ran=$xvfb_ran
    xvfb_sample
    if [ "$xvfb_state" = R ]; then
      ran=$((xvfb_ran - ran))
      [ "$ran" -lt 0 ] && ran=0
      [ "$ran" -gt "$passed" ] && ran=$passed
      own=$((own + ran))
    else
      own=$((own + passed))
    fi
  done
  exec {fd}<&-
  if [ "$rc" -ne 0 ] || [ -z "$num" ]; then
    if [ "$rc" -le 128 ]; then
      echo "Xvfb (process $xpid) ended before it said a display" >&2
    else
      echo "Xvfb (process $xpid) did not say a display within $((limit / 1000000000)) s of its own time" >&2
    fi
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

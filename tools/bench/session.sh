# Sourced by tests/support/demo.sh and tools/bench/bench.sh: a scratch
# directory ($work), a private Xvfb, a client process ($cpid), all ended on
# exit, and free TCP ports.

. "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tests/support/xvfb_lib.sh"
xpid=""
cpid=""
work=$(mktemp -d)
session_end() {
  [ -n "$cpid" ] && kill "$cpid" 2>/dev/null && wait "$cpid" 2>/dev/null
  xvfb_stop
  rm -rf "$work"
}
trap session_end EXIT
trap 'exit 1' INT TERM

# Starts an Xvfb on a display it picks, with a screen of $1 (default
# 1280x1024x24), and exports DISPLAY; 1 when none came.
private_xvfb() {
  xvfb_start "${1:-1280x1024x24}"
}

# Makes $1 a home whose user has seen this version's release notes, so that
# the help viewer does not open them over the main window at the client's
# first start there (and take the place of its graphics area in a capture).
notes_seen_home() {
  mkdir -p "$1/.quivane7"
  printf '7.10\n' >"$1/.quivane7/.quivane_releasenotes_read"
}

# A TCP port nothing listens on now, other than $1: below the range the
# kernel hands out to a bind of port 0 and to outgoing connections, so
# that no test beside this run is handed it before the client binds it.
free_port() {
  local p low=32768
  read -r low _ 2>/dev/null </proc/sys/net/ipv4/ip_local_port_range || low=32768
  [ "$low" -gt 21024 ] 2>/dev/null || low=32768
  for _ in $(seq 1 200); do
    p=$((20000 + RANDOM % (low - 20000)))
    [ "$p" = "${1:-0}" ] && continue
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return 0; }
  done
  return 1
}

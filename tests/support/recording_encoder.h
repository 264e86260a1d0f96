// A stand-in MPEG encoder for tests that records what the client hands it:
// installed as INSTALL/bin/mpeg_encode, it writes its argument vector ($0
// first, one per line) to INSTALL/argv, a copy of the parameter file to
// INSTALL/param, the byte after each "BINSTART" to INSTALL/words (as od
// prints it) and every frame's W x H x 3 bytes to INSTALL/frames.  It
// answers "OK\n" to each command, or only "K\n" to a BINSTART while the
// file INSTALL/SHORT_STATUS exists; at BINDONE it writes the line
// "recorded movie" as the movie, to the parameter file's OUTPUT, after
// as many seconds as the file INSTALL/DONE_AFTER says (a long encode), or
// ends without a word while INSTALL/DONE_SILENT exists.  While the file
// INSTALL/STUCK_AT_FRAME exists it answers a BINSTART, then neither reads
// the frame nor ends (it sleeps ten minutes); while INSTALL/STUCK_AT_DONE
// exists it answers nothing at BINDONE and waits for a program it starts
// that sleeps ten minutes, its process id in INSTALL/helper.
#pragma once

namespace qtest {

inline const char *recording_encoder_script() {
  return R"SH(#!/bin/sh
home=$(dirname "$(dirname "$0")")
printf '%s\n' "$0" "$@" > "$home/argv"
cp "$4" "$home/param"
exec 4>"$2" 3<"$3"
size=$(sed -n 's/^SIZE //p' "$4"); w=${size%x*}; h=${size#*x}
while :; do
  word=$(dd bs=1 count=8 <&3 2>/dev/null | tr -d '\000')
  case $word in
    BINSTART) dd bs=1 count=1 <&3 2>/dev/null | od -An -c >> "$home/words"
              if [ -e "$home/SHORT_STATUS" ]; then printf 'K\n' >&4; else printf 'OK\n' >&4; fi
              [ -e "$home/STUCK_AT_FRAME" ] && exec sleep 600
              dd bs=$((w * h * 3)) count=1 iflag=fullblock <&3 >> "$home/frames" 2>/dev/null ;;
    BINDONE) [ -e "$home/DONE_SILENT" ] && exit 0
             [ -e "$home/STUCK_AT_DONE" ] && { sleep 600 & echo $! > "$home/helper"; wait; }
             [ -e "$home/DONE_AFTER" ] && sleep "$(cat "$home/DONE_AFTER")"
             printf 'recorded movie\n' > "$(sed -n 's/^OUTPUT //p' "$4")"; printf 'OK\n' >&4; exit 0 ;;
    *) exit 1 ;;
  esac
done
)SH";
}

}  // namespace qtest

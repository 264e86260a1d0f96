#!/bin/sh
# Makes the online help documents: make_help_docs writes one manual page a
# topic, groff sets each as PostScript and Ghostscript turns that into the
# PDF document the help viewer opens (the pages side by side, one a core).
#   make_help_docs.sh GENERATOR SOURCE_DIR OUTPUT_DIR
set -eu
generator=$1 source=$2 output=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$output"
"$generator" "$source/README.md" "$source/docs/help/release_notes.md" \
  "$source/docs/help/licence.md" "$source/docs/help/topics" "$work"
export work output
ls "$work" | grep '\.man$' | sed 's/\.man$//' |
  xargs -P "$(nproc 2>/dev/null || echo 2)" -I TOPIC sh -ec '
    groff -k -man -Tps "$work/TOPIC.man" > "$work/TOPIC.ps"
    ps2pdf "$work/TOPIC.ps" "$work/TOPIC.pdf"
    mv "$work/TOPIC.pdf" "$output/TOPIC.pdf"'

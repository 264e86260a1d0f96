#!/usr/bin/env bash
# Keeps the source folders layered: a file includes only headers of its own
# layer and the layers below it.  The include lines that still point up are
# listed in upward_includes.txt ("file: header" per line); the list may only
# shrink.  A new upward include fails with its file and line; a listed line
# that is gone must be removed from the list.
#
# Layers, bottom to top (a folder's ui/ sits with the folder):
#   1 base   2 client   3 model   3.5 ui platform (the Motif framework)
#   4 render view   5 parts data
#   6 interact variables palette derived flow query anim output state
#   7 app
set -u
src=${1:?usage: check_layers.sh SRC_DIR [LIST]}
list=${2:-$(dirname "$0")/upward_includes.txt}
[ -f "$list" ] || { echo "no list file $list"; exit 2; }
list=$(cd "$(dirname "$list")" && pwd)/$(basename "$list")
cd "$src" || exit 2

found=$(find . \( -name '*.cpp' -o -name '*.h' \) | sed 's|^\./||' | sort |
  xargs grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' /dev/null |
  awk '
    function rank(p,   top) {
      top = p; sub(/\/.*/, "", top)
      if (top == "base") return 10
      if (top == "client") return 20
      if (top == "model") return 30
      if (top == "ui" || top == "platform") return 35
      if (top == "render" || top == "view") return 40
      if (top == "parts" || top == "data") return 50
      if (top ~ /^(interact|variables|palette|derived|flow|query|anim|output|state)$/) return 60
      if (top == "app") return 70
      return 0
    }
    {
      file = $0; sub(/:.*/, "", file)
      rest = $0; sub(/^[^:]*:/, "", rest)
      line = rest; sub(/:.*/, "", line)
      hdr = rest; sub(/^[^"]*"/, "", hdr); sub(/".*/, "", hdr)
      if (index(hdr, "/") == 0) next
      a = rank(file); b = rank(hdr)
      if (a && b && b > a) print file ":" line ": " hdr
    }')

status=0
new=$(printf '%s\n' "$found" | grep -v '^$' | while IFS= read -r l; do
  key="${l%%:*}: ${l##*: }"
  grep -qxF "$key" "$list" || echo "$l"
done)
if [ -n "$new" ]; then
  echo "include lines that point up a layer (include from this layer or below, or"
  echo "let the higher folder plug in through registration or a hook):"
  echo "$new"
  status=1
fi
keys=$(printf '%s\n' "$found" | grep -v '^$' | sed -E 's/^([^:]*):[0-9]+: (.*)$/\1: \2/' | sort -u)
gone=$(grep -v '^#' "$list" | grep -v '^$' | sort -u | comm -23 - <(printf '%s\n' "$keys"))
if [ -n "$gone" ]; then
  echo "listed upward includes that are gone; remove them from $list:"
  echo "$gone"
  status=1
fi
[ $status = 0 ] && echo "no new upward include ($(printf '%s\n' "$keys" | grep -c .) listed ones remain)"
exit $status

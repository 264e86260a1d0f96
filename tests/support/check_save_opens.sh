#!/usr/bin/env bash
# Every file the client writes goes through the shared safe-target helper
# (src/base/whole_file.h: whole_file_open / write_whole_file for a file
# written whole, save_stream_open for one written as it goes), which follows
# links, keeps an existing file's mode and refuses a directory, FIFO, socket
# or device without waiting on it.  This walks src/ for every other open
# for writing (fopen or fdopen with a write mode, open with a write flag,
# an output file stream, creat, freopen, TIFFOpen for writing) and fails on
# one that is not in the list of those allowed (save_opens_allowed.txt:
# "file<TAB>code" per line, the code being the line as written, trimmed,
# each with the reason above it).  A listed line that is gone must be
# removed from the list.  It prints every write open it walked.
set -u
src=${1:?usage: check_save_opens.sh SRC_DIR [LIST]}
list=${2:-$(dirname "$0")/save_opens_allowed.txt}
[ -f "$list" ] || { echo "no list file $list"; exit 2; }
list=$(cd "$(dirname "$list")" && pwd)/$(basename "$list")
cd "$src" || exit 2

pattern='\bfopen[[:space:]]*\([^;]*,[[:space:]]*"[^"]*[wa+]|\bfdopen[[:space:]]*\([^;]*"[^"]*[wa+]'
pattern+='|(^|[^a-zA-Z_])open(at)?[[:space:]]*\([^;]*O_(WRONLY|RDWR|CREAT|TRUNC|APPEND)'
pattern+='|std::(ofstream|fstream)|\bcreat[[:space:]]*\(|\bfreopen[[:space:]]*\(|TIFFOpen[[:space:]]*\([^;]*"[wa]'
found=$(find . \( -name '*.cpp' -o -name '*.h' \) ! -path ./base/whole_file.cpp | sed 's|^\./||' |
  sort | xargs grep -nE "$pattern" /dev/null |
  sed -E 's/^([^:]*):([0-9]*):[[:space:]]*/\1\t\2\t/; s/[[:space:]]+$//')
allowed=$(grep -v '^#' "$list" | grep -v '^[[:space:]]*$')

status=0
echo "Write opens in src/ outside the helper:"
while IFS=$'\t' read -r file line code; do
  [ -n "$file" ] || continue
  if printf '%s\n' "$allowed" | grep -qxF "$file"$'\t'"$code"; then
    echo "  allowed  $file:$line  $code"
  else
    echo "  NEW      $file:$line  $code"
    status=1
  fi
done <<< "$found"
while IFS=$'\t' read -r file code; do
  [ -n "$file" ] || continue
  if ! printf '%s\n' "$found" | cut -f1,3 | grep -qxF "$file"$'\t'"$code"; then
    echo "  GONE     $file  $code   (remove it from $(basename "$list"))"
    status=1
  fi
done <<< "$allowed"
if [ $status -ne 0 ]; then
  echo "A file written outside src/base/whole_file.h's helpers can hang on a FIFO, write a"
  echo "device or replace a link: write it through whole_file_open, write_whole_file or"
  echo "save_stream_open, or list the line in $(basename "$list") with the reason it is safe."
fi
exit $status

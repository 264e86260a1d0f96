#!/usr/bin/env bash
# Every file the client and the stand-in open goes through the shared
# safe-target helpers of src/base/whole_file.h, which never wait on a FIFO
# nor take a directory or a device for a file:
#   save  every open for writing in src/ (fopen or fdopen with a write mode,
#         open with a write flag, an output file stream, creat, freopen,
#         TIFFOpen for writing) goes through whole_file_open,
#         write_whole_file or save_stream_open, which also follow links and
#         keep an existing file's mode;
#   read  every open for reading in src/ and server/ (fopen or fdopen with
#         a read mode, open read-only, an input file stream, TIFFOpen for
#         reading, a picture read from a file by libXpm) goes through
#         read_stream_open or regular_file_open, so that a reading line
#         added later with a plain fopen fails here.
# An open outside the helpers fails unless it is in the mode's list of
# those allowed ("file<TAB>code" per line, the file named from ROOT, the
# code being the line as written, trimmed, each with the reason above it).
# A listed line that is gone must be removed from the list.  It prints
# every open it walked.
set -u
mode=${1:?usage: check_file_opens.sh save|read ROOT [LIST]}
root=${2:?usage: check_file_opens.sh save|read ROOT [LIST]}
case $mode in
  save)
    dirs=(.)
    pattern='\bfopen[[:space:]]*\([^;]*,[[:space:]]*"[^"]*[wa+]|\bfdopen[[:space:]]*\([^;]*"[^"]*[wa+]'
    pattern+='|(^|[^a-zA-Z_])open(at)?[[:space:]]*\([^;]*O_(WRONLY|RDWR|CREAT|TRUNC|APPEND)'
    pattern+='|std::(ofstream|fstream)|\bcreat[[:space:]]*\(|\bfreopen[[:space:]]*\(|TIFFOpen[[:space:]]*\([^;]*"[wa]'
    helper='./base/whole_file.cpp'
    what='written'
    how='write it through whole_file_open, write_whole_file or save_stream_open'
    ;;
  read)
    dirs=(src server)
    pattern='\bfopen[[:space:]]*\([^;]*,[[:space:]]*"r|\bfdopen[[:space:]]*\([^;]*"r'
    pattern+='|(^|[^a-zA-Z_])open(at)?[[:space:]]*\([^;]*O_RDONLY|std::(ifstream|fstream)'
    pattern+='|TIFFOpen[[:space:]]*\([^;]*"r|Xpm[A-Za-z]*ReadFile'
    helper='src/base/whole_file.cpp'
    what='read'
    how='open it with read_stream_open or regular_file_open'
    ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
list=${3:-$(dirname "$0")/${mode}_opens_allowed.txt}
[ -f "$list" ] || { echo "no list file $list"; exit 2; }
list=$(cd "$(dirname "$list")" && pwd)/$(basename "$list")
cd "$root" || exit 2

found=$(find "${dirs[@]}" \( -name '*.cpp' -o -name '*.h' \) ! -path "$helper" | sed 's|^\./||' |
  sort | xargs grep -nE "$pattern" /dev/null |
  sed -E 's/^([^:]*):([0-9]*):[[:space:]]*/\1\t\2\t/; s/[[:space:]]+$//')
allowed=$(grep -v '^#' "$list" | grep -v '^[[:space:]]*$')

status=0
echo "Opens of files to be $what outside the helper:"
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
  echo "A file $what outside src/base/whole_file.h's helpers can hang on a FIFO or take a"
  echo "device or directory for a file: $how, or list the line in"
  echo "$(basename "$list") with the reason it is safe."
fi
exit $status

#!/usr/bin/env bash
# Every number a command line's processor reads from its own parameter text
# goes through the command layer's checked reader (cmd_word_number,
# cmd_word_read, cmd_word_whole, cmd_process_params) or the shared number
# reader (read_number_text, read_number_answer), which take the whole word,
# refuse what is no finite number, and name the keyword or field and the
# value.  A plain atof, atoi, strtol, strtod or sscanf in a source that
# defines a command processor (its parameters are CMD_PROC_PARAMS, or its
# name ends in _cmdproc) takes "12abc" as 12 and "abc" as 0 without a word:
# it fails here unless it is in the list of those allowed ("file<TAB>code"
# per line, the file named from ROOT, the code being the line as written,
# trimmed, each with the reason above it).  A listed line that is gone must
# be removed from the list.  It prints every reading it walked.
set -u
root=${1:?usage: check_own_numbers.sh ROOT [LIST]}
list=${2:-$(dirname "$0")/own_numbers_allowed.txt}
[ -f "$list" ] || { echo "no list file $list"; exit 2; }
list=$(cd "$(dirname "$list")" && pwd)/$(basename "$list")
cd "$root" || exit 2

# The line processor itself reads the lines of ids and is the reader.
reader='src/client/cmd_process.cpp'
pattern='(^|[^A-Za-z0-9_])(atof|atoi|atol|atoll|strtol|strtoll|strtoul|strtoull|strtod|strtof|strtold|sscanf)[[:space:]]*\('
processors=$(grep -rlE --include='*.cpp' 'CMD_PROC_PARAMS\)|^int [a-z0-9_]*_cmdproc\(' src |
  grep -v '/ui/' | grep -vxF "$reader" | sort)
[ -n "$processors" ] || { echo "no command processor found under $root/src"; exit 2; }

found=$(printf '%s\n' "$processors" | xargs grep -nE "$pattern" /dev/null |
  sed -E 's/^([^:]*):([0-9]*):[[:space:]]*/\1\t\2\t/; s/[[:space:]]+$//')
allowed=$(grep -v '^#' "$list" | grep -v '^[[:space:]]*$')

status=0
echo "Sources of command processors walked: $(printf '%s\n' "$processors" | wc -l)"
echo "Plain number readings in them:"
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
  echo "A number read with a plain converter takes \"12abc\" as 12 and \"abc\" as 0 and names"
  echo "nothing: read it with cmd_word_number (or cmd_word_read, cmd_word_whole) in a"
  echo "processor, read_number_answer for a field, or list the line in"
  echo "$(basename "$list") with the reason it is safe."
fi
exit $status

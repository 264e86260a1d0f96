#!/usr/bin/env bash
# Source scans that hold a class of lines to the one way of writing them.
# Each check of the table below walks some sources for a pattern; a line
# found fails unless it is in the check's list of those allowed
# ("file<TAB>code" per line, the file named from the check's base, the code
# being the line as written, trimmed, each with the reason above it).  A
# listed line that is gone must be removed from the list.  It prints every
# line it walked.
#
#   own_numbers  Every number a command line's processor reads from its own
#                parameter text goes through the command layer's checked
#                reader (cmd_word_number, cmd_word_read, cmd_word_whole,
#                cmd_process_params) or the shared number reader
#                (read_number_text, read_number_answer), which take the whole
#                word, refuse what is no finite number, and name the keyword
#                or field and the value.  A plain atof, atoi, strtol, strtod
#                or sscanf in a source that defines a command processor (its
#                parameters are CMD_PROC_PARAMS, or its name ends in
#                _cmdproc) takes "12abc" as 12 and "abc" as 0 without a word.
#   save, read   Every file the client and the stand-in open goes through
#                the shared safe-target helpers of src/base/whole_file.h,
#                which never wait on a FIFO nor take a directory or a device
#                for a file:
#                save: every open for writing in src/ (fopen or fdopen with a
#                write mode, open with a write flag, an output file stream,
#                creat, freopen, TIFFOpen for writing) goes through
#                whole_file_open, write_whole_file or save_stream_open, which
#                also follow links and keep an existing file's mode (its
#                files are named from src/);
#                read: every open for reading in src/ and server/ goes
#                through read_stream_open or regular_file_open: fopen or
#                fdopen with a read mode, any other open or openat that has
#                no write flag on its line (those are the save check's), an
#                input file stream, freopen, and the libraries' own opens of
#                a named file: dlopen, TIFFOpen for reading, a picture read
#                by libXpm (Xpm*ReadFile*), XReadBitmapFile, XmGetPixmap,
#                XrmGetFileDatabase; and every start of a named program
#                (exec*, posix_spawn, popen, system), each listed with why
#                it cannot hang.
#   presses      A test presses, toggles and types as a person does: through
#                the real pointer and keys, or the helpers of
#                tests/support/ui/xt_shell.h (xt_activate, xt_enter_text,
#                xt_toggle, xt_callbacks), which refuse a widget that is
#                greyed, hidden or off the screen.  A raw XtCallCallbacks, or
#                an XmToggleButtonSetState that runs the callbacks (notify not
#                False, on the line of the call), in a test outside
#                tests/support/ fires on a greyed widget too, so a panel
#                greyed for every part would pass.  A toggle set without
#                notify to arrange a fixture is no press.
set -u
usage='usage: check_sources.sh own_numbers|save|read|presses ROOT [LIST]'
check=${1:?$usage}
root=${2:?$usage}
skip=''  # lines of the pattern that are not what the check is about
case $check in
  own_numbers)
    base=. listed=own_numbers_allowed.txt
    # The line processor itself reads the lines of ids and is the reader.
    sources() {
      grep -rlE --include='*.cpp' 'CMD_PROC_PARAMS\)|^int [a-z0-9_]*_cmdproc\(' src |
        grep -v '/ui/' | grep -vxF 'src/client/cmd_process.cpp' | sort
    }
    pattern='(^|[^A-Za-z0-9_])(atof|atoi|atol|atoll|strtol|strtoll|strtoul|strtoull|strtod|strtof|strtold|sscanf)[[:space:]]*\('
    walked='Sources of command processors walked'
    what='Plain number readings in them'
    fault='A number read with a plain converter takes "12abc" as 12 and "abc" as 0 and names
nothing: read it with cmd_word_number (or cmd_word_read, cmd_word_whole) in a
processor, read_number_answer for a field, or list the line in'
    ;;
  save)
    base=src listed=save_opens_allowed.txt
    sources() { find . \( -name '*.cpp' -o -name '*.h' \) ! -path ./base/whole_file.cpp | sed 's|^\./||' | sort; }
    pattern='\bfopen[[:space:]]*\([^;]*,[[:space:]]*"[^"]*[wa+]|\bfdopen[[:space:]]*\([^;]*"[^"]*[wa+]'
    pattern+='|(^|[^a-zA-Z_])open(at)?[[:space:]]*\([^;]*O_(WRONLY|RDWR|CREAT|TRUNC|APPEND)'
    pattern+='|std::(ofstream|fstream)|\bcreat[[:space:]]*\(|\bfreopen[[:space:]]*\(|TIFFOpen[[:space:]]*\([^;]*"[wa]'
    walked=''
    what='Opens of files to be written outside the helper'
    fault="A file written outside src/base/whole_file.h's helpers can hang on a FIFO or take a
device or directory for a file: write it through whole_file_open, write_whole_file or
save_stream_open, or list the line in"
    ;;
  read)
    base=. listed=read_opens_allowed.txt
    sources() {
      find src server \( -name '*.cpp' -o -name '*.h' \) ! -path src/base/whole_file.cpp | sort
    }
    pattern='\bfopen[[:space:]]*\([^;]*,[[:space:]]*"r|\bfdopen[[:space:]]*\([^;]*"r'
    pattern+='|(^|[^a-zA-Z_.>:])open(at)?\(|\b(ifstream|fstream)\b|\bfreopen[[:space:]]*\('
    pattern+='|TIFFOpen[[:space:]]*\([^;]*"r|Xpm[A-Za-z]*ReadFile|\bXReadBitmapFile'
    pattern+='|\bXmGetPixmap|\bXrmGetFileDatabase|\bdlopen[[:space:]]*\('
    pattern+='|\b(exec(l|lp|le|v|vp|vpe|ve)|posix_spawnp?|popen|system)[[:space:]]*\('
    # An open for writing is the save check's; a word in a comment or a
    # message is no call.
    skip='O_(WRONLY|RDWR|CREAT|TRUNC|APPEND)|^[^:]*:[0-9]*:[[:space:]]*(//|\*)'
    walked=''
    what='Opens of files to be read outside the helper'
    fault="A file read outside src/base/whole_file.h's helpers can hang on a FIFO or take a
device or directory for a file: open it with read_stream_open or regular_file_open, or
list the line in"
    ;;
  presses)
    base=. listed=presses_allowed.txt
    sources() { find tests \( -name '*.cpp' -o -name '*.h' \) ! -path 'tests/support/*' | sort; }
    pattern='(^|[^A-Za-z0-9_])XtCallCallbacks[[:space:]]*\(|XmToggleButton(Gadget)?SetState[[:space:]]*\('
    skip='XmToggleButton(Gadget)?SetState[[:space:]]*\([^;]*,[[:space:]]*(False|false|0)[[:space:]]*\)[[:space:]]*;'
    walked='Test sources walked'
    what='Presses by hand in them'
    fault="A callback run by hand fires on a greyed, hidden or unshown widget too: press with
the real pointer (tests/support/ui/pointer_acts.h) or with xt_activate, xt_enter_text,
xt_toggle or xt_callbacks (tests/support/ui/xt_shell.h), which refuse what a person
could not press, or list the line in"
    ;;
  *) echo "unknown check $check"; echo "$usage"; exit 2 ;;
esac
list=${3:-$(dirname "$0")/$listed}
[ -f "$list" ] || { echo "no list file $list"; exit 2; }
list=$(cd "$(dirname "$list")" && pwd)/$(basename "$list")
cd "$root/$base" || exit 2

files=$(sources)
[ -n "$files" ] || { echo "no source to walk under $root/$base"; exit 2; }
found=$(printf '%s\n' "$files" | xargs grep -nE "$pattern" /dev/null |
  { if [ -n "$skip" ]; then grep -vE "$skip"; else cat; fi; } |
  sed -E 's/^([^:]*):([0-9]*):[[:space:]]*/\1\t\2\t/; s/[[:space:]]+$//')
allowed=$(grep -v '^#' "$list" | grep -v '^[[:space:]]*$')

status=0
[ -z "$walked" ] || echo "$walked: $(printf '%s\n' "$files" | wc -l)"
echo "$what:"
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
  echo "$fault"
  echo "$(basename "$list") with the reason it is safe."
fi
exit $status

#!/usr/bin/env bash
# Reads the online help documents back with pdftotext, as their reader sees
# them: every topic the client's sources can open (the "HT-" and "UM-" names
# and the release notes) has its PDF under the installation directory, each
# holds text of its own (no two topics share a body), no page speaks of
# building or testing the program, and the command keywords are listed with
# the values they take (no continuation row listed as a keyword, no keyword
# that takes values listed as an action).
set -u
src=${1:?usage: check_help_docs.sh SRC_DIR HOME_DIR}
home=${2:?usage: check_help_docs.sh SRC_DIR HOME_DIR}
docs=$home/doc/OnlineHelp
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
topics=$( (grep -rhoE '"(HT|UM)-[A-Za-z0-9_-]+"' "$src"; echo '"release_notes"') | tr -d '"' | sort -u)
# Words of the developer's world that a user's page has no use for.
build_words='make (check|build|demo|sanitize|fuzz|bench|deps)|sanitiz|ctest|gtest|googletest|xvfb|cmake|ccache|TESTING\.md|unit test|end-to-end|tests/|build/'
for topic in $topics; do
  pdf=$docs/$topic.pdf
  if [ ! -r "$pdf" ]; then
    echo "no document for the help topic $topic ($pdf)"; fail=1; continue
  fi
  text=$(pdftotext -layout "$pdf" - 2>&1) || { echo "pdftotext cannot read $pdf: $text"; fail=1; continue; }
  printf '%s\n' "$text" > "$work/$topic.txt"
  words=$(printf '%s' "$text" | wc -w)
  if [ "$words" -lt 40 ]; then
    echo "$topic.pdf holds only $words words"; fail=1
  fi
  case $text in *"$topic"*) ;; *) echo "$topic.pdf does not name its topic"; fail=1 ;; esac
  found=$(printf '%s\n' "$text" | grep -ioE -- "$build_words" | sort -u | tr '\n' ' ')
  [ -z "$found" ] || { echo "$topic.pdf speaks of building or testing the program: $found"; fail=1; }
  # The body: the page less its running head and foot (which name the
  # topic) and its title line, up to the list of command lines.
  printf '%s\n' "$text" | grep -vF -- "$topic" | sed '/^ *$/d' | sed 1d |
    sed '/^Commands *$/,$d' | tr -s ' \n' '  ' > "$work/$topic.body"
done
# No two topics share a body.
dups=$(cd "$work" && md5sum -- *.body 2>/dev/null | sort | awk '{ if ($1 == last) print prev, $2; last = $1; prev = $2 }')
[ -z "$dups" ] || { echo "topics sharing one body: $(printf '%s' "$dups" | sed 's/\.body//g' | tr '\n' ';')"; fail=1; }

expect() {
  local topic=$1 want=$2
  tr -s ' \n' '  ' < "$work/$topic.txt" | grep -qF -- "$want" ||
    { echo "$topic.pdf does not hold \"$want\""; fail=1; }
}
# Keywords that take a value are listed with it.
expect UM-C3 "isos: variable <variable name> | none"
expect UM-C3 "part: colorby_palette <variable name> [x | y | z]"
expect UM-C3 "part: viewport_vis on | off, then the viewport numbers"
expect UM-C3 "clip: grid_pts <integer#> <integer#>"
expect UM-C3 "view_transf: rotate <float#> <float#> <float#>"
expect UM-C3 "tools: quadric cylinder | sphere | cone | revolution | none"
expect UM-IX "select_begin"
expect HT-Viz-Clip "clip: domain"
expect HT-Read-Data "Legacy VTK"
expect HT-Read-ABAQUS "does not read ABAQUS"
expect HT-Tools-Plane "Drag the centre to move the plane"
expect HT-Config-Mouse "Transf. Action"
expect HT-QuickIconRef "Transformation row"
expect release_notes "What it does not do yet"
expect UM-TOC "The windows"
expect UM-TOC "Contexts, full backups and command files"
# A continuation row (the second and third value of an attribute, keywords
# "1", "2", "1g", "2b") is no keyword of its own.
rows=$(grep -oE '^ *[a-z_]+: [0-9][a-z]?( |$)' "$work/UM-C3.txt" | sed 's/^ *//' | sort -u | tr '\n' ' ')
[ -z "$rows" ] || { echo "UM-C3.pdf lists continuation rows as keywords: $rows"; fail=1; }
# A keyword that every table row gives values is never listed as an action.
takes=$(grep -rhoE '(\{|ROW\()"[a-z_#0-9]+", *[0-9]+, *'"'"'[a-z]'"'" "$src" |
  sed -E 's/^(\{|ROW\()"([^"]+)", *([0-9]+), *.(.)./\2 \3 \4/' |
  awk '{ if ($2 > 0 && $3 ~ /[dfsnvp]/) v[$1] = 1; else if ($2 == 0) z[$1] = 1 }
       END { for (k in v) if (!(k in z)) print k }' | sort)
actions=$(tr -s ' \n' '  ' < "$work/UM-C3.txt" | grep -oE '[a-z_]+: [a-z_#0-9]+ \(an action' |
  awk '{ print $2 }' | sort -u)
wrong=$(comm -12 <(printf '%s\n' "$takes") <(printf '%s\n' "$actions") | tr '\n' ' ')
[ -z "$wrong" ] || { echo "UM-C3.pdf lists keywords that take values as actions: $wrong"; fail=1; }
grep -q "(no value)" "$work"/*.txt && { echo "a page lists a keyword with \"(no value)\""; fail=1; }
[ $fail = 0 ] && echo "every help topic has its document"
exit $fail

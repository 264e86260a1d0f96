#!/usr/bin/env bash
# Reads the online help documents back with pdftotext: every topic the
# client's sources can open (the "HT-" and "UM-" names and the release notes)
# has its PDF under the installation directory, each holds text, and the
# pages made from the command tables and the README hold what those say.
set -u
src=${1:?usage: check_help_docs.sh SRC_DIR HOME_DIR}
home=${2:?usage: check_help_docs.sh SRC_DIR HOME_DIR}
docs=$home/doc/OnlineHelp
fail=0
topics=$( (grep -rhoE '"(HT|UM)-[A-Za-z0-9_-]+"' "$src"; echo '"release_notes"') | tr -d '"' | sort -u)
for topic in $topics; do
  pdf=$docs/$topic.pdf
  if [ ! -r "$pdf" ]; then
    echo "no document for the help topic $topic ($pdf)"; fail=1; continue
  fi
  text=$(pdftotext -layout "$pdf" - 2>&1) || { echo "pdftotext cannot read $pdf: $text"; fail=1; continue; }
  words=$(printf '%s' "$text" | wc -w)
  if [ "$words" -lt 40 ]; then
    echo "$topic.pdf holds only $words words"; fail=1
  fi
  case $text in *"$topic"*) ;; *) echo "$topic.pdf does not name its topic"; fail=1 ;; esac
done
# Pages whose text comes from the program and the README: a sample of what
# each must hold (a keyword of the command tables, a README sentence).
expect() {
  local topic=$1 want=$2
  pdftotext -layout "$docs/$topic.pdf" - 2>/dev/null | tr -s ' \n' '  ' | grep -qF -- "$want" ||
    { echo "$topic.pdf does not hold \"$want\""; fail=1; }
}
expect UM-C3 "isos: variable"
expect UM-C3 "view_transf: rotate"
expect UM-IX "select_begin"
expect HT-Viz-Clip "clip:"
expect HT-Read-Data "legacy VTK"
expect release_notes "What it does not do yet"
expect UM-TOC "The Command Language"
expect UM-TOC "Looking at your own data"
[ $fail = 0 ] && echo "every help topic has its document"
exit $fail

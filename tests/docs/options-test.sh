#!/usr/bin/env bash
# Every option that the command's --help lists (made from its table of
# options, cli/CommandLine.cpp) is described in the manual page's OPTIONS,
# in the README's table of options and in the Windows read-me, by its long
# name and its short letter where it has one; the bash completion is
# checked against the same list by completion-test.sh.
#
#   options-test.sh PROGRAM SOURCE_FOLDER
set -euo pipefail
program=$1
source=$2
man=$source/cli/mpremark.1
readme=$source/README.md
windows=$source/installer/README.txt

# "  -f, --fragment TEXT" and "      --raw-fragment": the short letter (or
# nothing) and the long name of each.
options=$("$program" --help | grep -oE '^ +(-[a-zA-Z], )?--[a-z-]+' | sed -E 's/^ +//; s/,//')
[ -n "$options" ] || { echo "FAILED: $program --help lists no option" >&2; exit 1; }

# The manual page's OPTIONS section, and the README's table of options.
man_options=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$man" | sed 's/\\-/-/g')
readme_options=$(sed -n '/^| option | meaning |/,/^$/p' "$readme")
[ -n "$man_options" ] || { echo "FAILED: $man has no OPTIONS section" >&2; exit 1; }
[ -n "$readme_options" ] || { echo "FAILED: $readme has no table of options" >&2; exit 1; }

failures=0
missing() {
  echo "FAILED: $1 is not in $2" >&2
  failures=$((failures + 1))
}
count=0
while read -r first second; do
  count=$((count + 1))
  long=${second:-$first}
  short=""
  [ -z "$second" ] || short=$first
  for name in $short $long; do
    # As written in each: a manual page's .BR/.BI line holds the name
    # between blanks, quotes, font changes (\fP) or the line's ends.
    grep -qE -- "(^|[ \"]|\\\\f[BIRP])$name($|[ \",=])" <<< "$man_options" || missing "$name" "the OPTIONS of $man"
    grep -qF -- "\`$name" <<< "$readme_options" || missing "$name" "the table of options of $readme"
    grep -qE -- "(^|[ ,])$name($|[ ,=])" "$windows" || missing "$name" "$windows"
  done
done <<< "$options"
echo "$count options of the help; $failures missing from the manual page, the README and README.txt"
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# The bash completion of mpremark, sourced in bash with bash-completion and
# asked what it offers for a table of partial command lines (the cursor at
# the end of each), in a folder of a few files; and the options and kinds it
# offers compared with those the program's --help lists.
#
#   completion-test.sh FILE PROGRAM  the completion file itself and the
#                                    program built with it (the build's test)
#   completion-test.sh --installed   the completion bash-completion finds for
#                                    mpremark in /usr/share, and
#                                    /usr/bin/mpremark (the packages' test)
#
# Exits 77 (a skip) when bash-completion is not installed.
set -o pipefail

library=/usr/share/bash-completion/bash_completion
if [ ! -r "$library" ]; then
  echo "skipped: needs bash-completion ($library)"
  exit 77
fi

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# bash-completion's own functions (_init_completion, _filedir), as an
# interactive bash has them.
# shellcheck source=/dev/null
. "$library"

if [ "${1-}" = --installed ]; then
  # Only the system's folder: not a user's own completions, nor a copy that
  # `cmake --install` put under /usr/local.
  mkdir "$folder/user"
  export BASH_COMPLETION_USER_DIR=$folder/user XDG_DATA_DIRS=/usr/share
  if ! __load_completion mpremark; then
    echo "FAILED: bash-completion finds no completion for mpremark in /usr/share" >&2
    exit 1
  fi
  program=/usr/bin/mpremark
elif [ -n "${2-}" ]; then
  # shellcheck source=/dev/null
  . "$1" || exit 1
  program=$(realpath "$2")
else
  echo "usage: $0 FILE PROGRAM | --installed" >&2
  exit 2
fi
registered=$(complete -p mpremark 2> /dev/null)
function=$(sed -n 's/.* -F \([^ ]*\) .*/\1/p' <<< "$registered")
if [ -z "$function" ]; then
  echo "FAILED: no completion function for mpremark ($registered)" >&2
  exit 1
fi

mkdir "$folder/files"
cd "$folder/files" || exit 1
mkdir maps
touch -- city.mp town.MP 'two words.mp' notes.txt -dash.mp maps/north.mp maps/north.txt

# What the completion offers for LINE, with the cursor at its end: its
# candidates sorted, joined by "|". The words are split as bash splits them
# for a completion: at blanks, and "=" is a word of its own.
offers() {
  local line=$1 word
  local -a blank_words words=()
  read -ra blank_words <<< "$line"
  for word in "${blank_words[@]}"; do
    while [[ $word == *=* ]]; do
      [ -n "${word%%=*}" ] && words+=("${word%%=*}")
      words+=("=")
      word=${word#*=}
    done
    [ -n "$word" ] && words+=("$word")
  done
  [[ $line == *' ' ]] && words+=("")
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMPREPLY=()
  "$function" mpremark "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}"
  ((${#COMPREPLY[@]})) || return 0
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd '|'
}

# Command line (cursor at its end), then what is offered.
cases=(
  'mpremark '                                'comment|uncomment'
  'mpremark un'                              'uncomment'
  'mpremark x'                               ''
  'mpremark -'                               '--fragment|--help|--output|--quiet|--raw-fragment|--skip|--verbose|--version|-f|-h|-o|-q|-s|-v'
  'mpremark comment --'                      '--fragment|--help|--output|--quiet|--raw-fragment|--skip|--verbose|--version'
  'mpremark comment --ve'                    '--verbose|--version'
  'mpremark comment --r'                     '--raw-fragment'
  'mpremark -f Nas= c'                       'comment'
  'mpremark -s poi '                         'comment|uncomment'
  'mpremark --skip=poi u'                    'uncomment'
  'mpremark comment -f '                     'KOATUU=|Nas=|russian=|ukrainian='
  'mpremark comment --fragment=K'            'KOATUU='
  'mpremark comment -f Lab'                  ''
  'mpremark comment -f Nas= -f '             'KOATUU=|russian=|ukrainian='
  'mpremark comment --fragment=Nas= -fKOATUU= -f u' 'ukrainian='
  'mpremark comment -f Nas= city.mp -f ukrainian= -f KOATUU= --fragment ' 'russian='
  'mpremark comment -f Nas= -f ukrainian= -f KOATUU= -f russian= -f ' ''
  'mpremark comment -f Nas= -f K'            'KOATUU='
  'mpremark comment -f Nas= -f KOATUU= '     'city.mp|maps|town.MP|two words.mp'
  'mpremark comment -f Nas= '                'city.mp|maps|town.MP|two words.mp'
  'mpremark comment -f Nas= t'               'town.MP|two words.mp'
  'mpremark comment -f Nas= n'               ''
  'mpremark comment -f Nas= maps/'           'maps/north.mp'
  'mpremark comment city.mp -f Nas= --o'     '--output'
  'mpremark comment -f Nas= -- '             '-dash.mp|city.mp|maps|town.MP|two words.mp'
  'mpremark comment -f Nas= -- -'            '-dash.mp'
  'mpremark comment -- uncomment '           '-dash.mp|city.mp|maps|town.MP|two words.mp'
  'mpremark comment -s '                     'poi|polygon|polyline'
  'mpremark comment -s po'                   'poi|polygon|polyline'
  'mpremark comment -s poly'                 'polygon|polyline'
  'mpremark comment -s poi,po'               'poi,polygon|poi,polyline'
  'mpremark comment -s poi,polygon,'         'poi,polygon,polyline'
  'mpremark comment -s POI,'                 'POI,polygon|POI,polyline'
  'mpremark comment -s poi,polyline,polygon,' ''
  'mpremark comment --skip '                 'poi|polygon|polyline'
  'mpremark comment --skip=poi,po'           'poi,polygon|poi,polyline'
  'mpremark comment --skip=p'                'poi|polygon|polyline'
  'mpremark comment -f Nas= -o '             '-dash.mp|city.mp|maps|notes.txt|town.MP|two words.mp'
  'mpremark comment -f Nas= -o n'            'notes.txt'
  'mpremark comment -f Nas= --output=maps/'  'maps/north.mp|maps/north.txt'
  'mpremark comment -f Nas= -o out.mp '      'city.mp|maps|town.MP|two words.mp'
  'mpremark comment -v -f Nas= '             'city.mp|maps|town.MP|two words.mp'
)

failures=0
# Every option of the program's help ("  -f, --fragment TEXT", "      --help"),
# and only those, after a lone "-".
listed=$("$program" --help | grep -oE '^ +(-[a-zA-Z], )?--[a-z-]+' | grep -oE -- '-{1,2}[a-zA-Z-]+' |
  LC_ALL=C sort | paste -sd '|')
offered=$(offers 'mpremark -')
if [ -z "$listed" ] || [ "$offered" != "$listed" ]; then
  echo "FAILED: 'mpremark -<Tab>' offers '$offered', the help of $program lists '$listed'" >&2
  failures=$((failures + 1))
fi
# The kinds of the program's help ("subset of poi, polyline, polygon, in any
# case"), and only those, after --skip.
kinds=$("$program" --help | tr '\n' ' ' | grep -oE 'subset of [a-z, ]+, in any case' |
  sed 's/^subset of //; s/, in any case$//; s/, /\n/g' | LC_ALL=C sort | paste -sd '|')
offered=$(offers 'mpremark comment --skip ')
if [ -z "$kinds" ] || [ "$offered" != "$kinds" ]; then
  echo "FAILED: 'mpremark comment --skip <Tab>' offers '$offered', the help of $program names '$kinds'" >&2
  failures=$((failures + 1))
fi
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  line=${cases[i]}
  expected=${cases[i + 1]}
  got=$(offers "$line")
  if [ "$got" != "$expected" ]; then
    echo "FAILED: '$line<Tab>' offers '$got', expected '$expected'" >&2
    failures=$((failures + 1))
  fi
done
echo "$((${#cases[@]} / 2)) command lines and the options and kinds of the help, $failures failed ($registered)"
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# Compiles maps with a real map compiler, Debian's mkgmap, and checks for
# each case of tests/compiler/cases (a map, the kinds scanned, a fragment,
# or several joined by "+" and given in one run) that
#  (a) the comment-out output compiles to the same map image as the map with
#      the lines comment-out moves deleted (delete-matching-lines.py, which
#      keeps the map's line ends, blank lines and leading blanks);
#  (b) the round trip, comment-out then uncomment with the same settings,
#      compiles to the same image as the map;
# and that one map compiled twice gives the same image, the build time aside
# (same-image.py).
#   tests/compiler/compiler-test.sh MPREMARK CORPUS [CASES]
# (CASES: a table of cases in place of tests/compiler/cases.)
# A map of the table is one of the corpus, or, named maps/NAME, one of our
# own, tests/compiler/maps/NAME.
# Each map is first copied into a temporary folder as mkgmap can compile it
# (compilable-copy.py); the passes and the deletion work on that copy.
# Skips, successfully and saying why, when mkgmap is not there; without the
# corpus, the cases of its maps are skipped and those of our own maps run.
# A failure names the map, the fragment, the kinds and the check; the last
# line counts the checks passed, failed and skipped.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 MPREMARK CORPUS [CASES]" >&2
  exit 2
fi
if [ ! -x "$1" ]; then
  echo "no program at $1" >&2
  exit 2
fi
mpremark=$(realpath "$1")
corpus=$2
table=$(realpath "${3:-$here/cases}")
if ! command -v mkgmap > /dev/null; then
  echo "real compiler: skipped, mkgmap is not installed (apt-get install --no-install-recommends mkgmap)"
  exit 0
fi
# Debian's python3, which starts at once (a python3 found first on the PATH
# may be a wrapper that takes a second to start).
python=/usr/bin/python3
if [ ! -x "$python" ]; then
  echo "real compiler: skipped, python3 is not installed (apt-get install python3)"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "mkgmap $(mkgmap --version 2>&1 | grep -m1 -o '[0-9][0-9]*' || echo '(version unknown)')"
if [ ! -d "$corpus" ]; then
  echo "no corpus at $corpus: the cases of its maps are skipped"
fi

failed=0
passed=0
fail() {  # CHECK CASE MESSAGE
  echo "FAIL ($1) $2: $3"
  failed=$((failed + 1))
}

# The maps of the cases, each under an 8-digit name (mkgmap takes the map's
# number from it) in a folder of its own: m<N>/map/<number>.mp.
declare -A map_folder map_number map_code_page
cases=()  # "map|kinds|fragment"
skipped=0
maps=0
while read -r map kinds rest; do
  case "$map" in '' | '#'*) continue ;; esac
  read -ra fragments <<< "$rest"
  case "$map" in
    maps/*) source=$here/$map ;;
    *) source=$corpus/$map ;;
  esac
  if [ ! -f "$source" ]; then
    if [ "$source" = "$here/$map" ]; then
      # Our own maps come with the test: a name that is not there is wrong.
      for fragment in "${fragments[@]}"; do
        fail a "$map, fragment '$fragment', kinds $kinds" "no such map in $here/maps"
        fail b "$map, fragment '$fragment', kinds $kinds" "no such map in $here/maps"
      done
    else
      if [ -d "$corpus" ]; then
        echo "SKIP $map: not in the corpus (${#fragments[@]} cases)"
      fi
      skipped=$((skipped + 2 * ${#fragments[@]}))
    fi
    continue
  fi
  if [ -z "${map_folder[$map]:-}" ]; then
    maps=$((maps + 1))
    folder="$work/m$maps"
    number=$((10000000 + maps))
    mkdir -p "$folder/map"
    report=$("$python" "$here/compilable-copy.py" "$source" "$folder/map/$number.mp")
    echo "map $map: $report"
    map_folder[$map]=$folder
    map_number[$map]=$number
    map_code_page[$map]=${report##* }
  fi
  for fragment in "${fragments[@]}"; do
    cases+=("$map|$kinds|$fragment")
  done
done < "$table"

# Every input of the compiler, with its options: --code-page=N, then
# --output-dir=FOLDER, then the input in FOLDER (mkgmap's options hold for
# the inputs after them).
inputs=()
add_input() {  # MAP FILE
  [ -f "$2" ] || return 0
  inputs+=("--code-page=${map_code_page[$1]}" "--output-dir=$(dirname "$2")" "$2")
}

# The passes and the deletion for every case: c<K>/{comment,deleted,round-trip}.
declare -A case_folder case_lines
for index in "${!cases[@]}"; do
  IFS='|' read -r map kinds fragment <<< "${cases[$index]}"
  number=${map_number[$map]}
  folder="${map_folder[$map]}/c$index"
  case_folder[$index]=$folder
  mkdir -p "$folder/comment" "$folder/deleted" "$folder/round-trip"
  skip=()
  [ "$kinds" = all ] && skip=(--skip=)  # poi: the default kinds, no option
  original="${map_folder[$map]}/map/$number.mp"
  # Several fragments joined by "+": one --fragment each, in one run.
  IFS='+' read -ra each <<< "$fragment"
  options=()
  for one in "${each[@]}"; do options+=(--fragment "$one"); done
  # A pass that fails leaves its output missing, and the checks of the case
  # fail for it.
  LC_ALL=C.UTF-8 "$mpremark" comment "${options[@]}" "${skip[@]}" \
    -o "$folder/comment/$number.mp" "$original" || true
  LC_ALL=C.UTF-8 "$mpremark" uncomment "${options[@]}" "${skip[@]}" \
    -o "$folder/round-trip/$number.mp" "$folder/comment/$number.mp" || true
  case_lines[$index]=$("$python" "$here/delete-matching-lines.py" "$kinds" \
    "$original" "$folder/deleted/$number.mp" "${each[@]}")
  for variant in comment deleted round-trip; do
    add_input "$map" "$folder/$variant/$number.mp"
  done
done
for map in "${!map_folder[@]}"; do
  add_input "$map" "${map_folder[$map]}/map/${map_number[$map]}.mp"
done

# One run of the compiler for all, as the virtual machine of Java takes long
# to start. A map it cannot compile stops the whole run; then each input is
# compiled alone, so that the case it belongs to fails alone.
echo "compiling $((${#inputs[@]} / 3)) maps"
if [ ${#inputs[@]} -gt 0 ] && ! (cd "$work" && mkgmap --no-tdbfile --max-jobs=2 "${inputs[@]}") > "$work/mkgmap.log" 2>&1; then
  echo "mkgmap failed on one of the maps:"
  grep -a 'SEVERE\|Exception' "$work/mkgmap.log" | head -5
  echo "compiling each map alone"
  for ((i = 0; i < ${#inputs[@]}; i += 3)); do
    rm -f "${inputs[i + 2]%.mp}.img"
    if ! (cd "$work" && mkgmap --no-tdbfile "${inputs[@]:i:3}") > "$work/mkgmap-alone.log" 2>&1; then
      echo "mkgmap failed on ${inputs[i + 2]#"$work"/}"
      rm -f "${inputs[i + 2]%.mp}.img"
    fi
  done
fi

# same CHECK CASE WHAT FIRST SECOND: the two sources compiled to the same
# map. same-image.py's report is left in compared.
compared=""
same() {
  local source
  for source in "$4" "$5"; do
    if [ ! -f "$source" ]; then
      fail "$1" "$2" "$3: no ${source#"$work"/}, as the pass failed"
      return 1
    fi
  done
  if compared=$("$python" "$here/same-image.py" "${4%.mp}.img" "${5%.mp}.img"); then
    passed=$((passed + 1))
    return 0
  fi
  fail "$1" "$2" "$3: $compared"
  return 1
}

for index in "${!cases[@]}"; do
  IFS='|' read -r map kinds fragment <<< "${cases[$index]}"
  number=${map_number[$map]}
  folder=${case_folder[$index]}
  name="$map, fragment '$fragment', kinds $kinds"
  lines=${case_lines[$index]}
  if [ "$lines" -eq 0 ]; then
    # A case that moves nothing would compare a map with itself.
    fail a "$name" "the fragment is in no line of a scanned object: the case tests nothing"
    fail b "$name" "the fragment is in no line of a scanned object: the case tests nothing"
    continue
  fi
  status=ok
  same a "$name" "the comment-out output against the map with the $lines lines deleted" \
    "$folder/comment/$number.mp" "$folder/deleted/$number.mp" || status=FAIL
  same b "$name" "the round trip against the map" \
    "$folder/round-trip/$number.mp" "${map_folder[$map]}/map/$number.mp" || status=FAIL
  if [ "$status" = ok ]; then
    # Whether the lines mean anything to the compiler, for the reader.
    if "$python" "$here/same-image.py" "$folder/deleted/$number.img" \
      "${map_folder[$map]}/map/$number.img" > /dev/null; then
      effect="the compiler ignores them"
    else
      effect="they change the map"
    fi
    [ "$lines" -eq 1 ] && lines="1 line" || lines="$lines lines"
    echo "ok   $name: $lines, $effect"
  fi
done

# The build time is all that differs between two runs: the first map
# compiled again, in a run of its own.
if [ "$maps" -gt 0 ]; then
  first=$(for map in "${!map_folder[@]}"; do echo "${map_number[$map]} $map"; done | sort | head -1)
  map=${first#* }
  mkdir "$work/again"
  again="$work/again/${map_number[$map]}.mp"
  cp "${map_folder[$map]}/map/${map_number[$map]}.mp" "$again"
  inputs=()
  add_input "$map" "$again"
  (cd "$work" && mkgmap --no-tdbfile "${inputs[@]}") > "$work/mkgmap-again.log" 2>&1 || true
  if same twice "$map" "compiled twice" "$again" "${map_folder[$map]}/map/${map_number[$map]}.mp"; then
    echo "ok   $map compiled twice: $compared"
  fi
fi

echo "real compiler: ${#cases[@]} cases on $maps maps, $((passed + failed + skipped)) checks:" \
  "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]

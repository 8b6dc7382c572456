#!/usr/bin/env bash
# The benchmark of mpremark against cat: for each map size, writes a map with
# mpremark-mapgen, then times in one run, interleaved, round after round:
#
#   cat           cat MAP > COPY in the same folder
#   cat + fsync   the same, and COPY made durable (mpremark syncs its output)
#   dd bs=256K conv=fsync
#                 a copy by read and write in blocks of 256 KiB through the
#                 program's memory, then made durable: the floor of a pass
#   comment       mpremark comment --fragment Nas= MAP          (point objects)
#   uncomment     mpremark uncomment --fragment Nas= on that result
#   comment all   the same two with --skip '' (all three kinds scanned)
#   uncomment all
#   comment 4 fragments
#                 the first two with the window's four suggestions at once:
#   uncomment 4 fragments
#                 --fragment Nas= --fragment ukrainian= --fragment KOATUU=
#                 --fragment russian= (the map holds Nas= and KOATUU= lines)
#   awk comment   the comment pass as an awk one-liner (mawk), its output
#                 made durable after it
#
# (each round starting one pass further on, an uncomment always right after
# its comment) and prints a Markdown table: the median of the runs, the ratio to the
# median of cat and to that of the floor, the throughput, the median of the
# processor time in user space per GiB of input, the peak resident memory
# (the largest of the runs) and the instructions per input byte
# counted by valgrind's callgrind on a smaller map of the same kind (a count
# that does not drift with the machine's load; user space only, the kernel's
# copying is not in it). Before the runs it checks that the awk one-liner
# writes the same bytes as mpremark comment, and says so.
#
# Every measurement starts after a sync, with the map in the page cache, and
# after the wrapper has written to and given back twice the map's size of
# memory (mpremark-measure --touch says why).
set -euo pipefail
# Bytes are bytes, for awk as for mpremark.
export LC_ALL=C

usage() {
    cat <<'EOF'
Usage: run-bench.sh [OPTION]...
  --size LIST       map sizes, comma-separated, with suffix K, M or G
                      (default: $MPREMARK_BENCH_SIZE, else --default-size, else 256M)
  --default-size S  the size when neither --size nor $MPREMARK_BENCH_SIZE is given
  --giant SIZE      one polygon of SIZE bytes of Data0= lines in the middle of
                      each map (default: $MPREMARK_BENCH_GIANT, else
                      --default-giant, else none)
  --runs N          runs of each pass (default: $MPREMARK_BENCH_RUNS, else
                      --default-runs, else 5)
  --default-giant S, --default-runs N
                    the same defaults as --default-size
  --ipb-size SIZE   map size for the instruction counts (default 32M; 0: none)
  --dir DIR         folder for the maps and the outputs (default: ./bench-data)
  --bin DIR         folder holding mpremark, mpremark-mapgen and mpremark-measure
                      (default: found in PATH)
  --mpremark PATH   the mpremark to measure
  --mapgen PATH     the map generator
  --measure PATH    the measuring wrapper
  --raw             print the time of every run under each table
  --keep            keep the maps (they are reused by a later run with --keep)
  --label TEXT      a note printed with the table (such as the build type)
  --profiles DIR    keep callgrind's output of each pass in DIR, for
                      callgrind_annotate
EOF
}

sizes=""
giant=""
runs=""
default_size="256M"
default_giant="0"
default_runs="5"
ipb_size="32M"
dir="./bench-data"
bin=""
mpremark=""
mapgen=""
measure=""
keep=0
raw=0
label=""
profiles=""

while [ $# -gt 0 ]; do
    case "$1" in
        --size) sizes="$2"; shift 2 ;;
        --default-size) default_size="$2"; shift 2 ;;
        --default-giant) default_giant="$2"; shift 2 ;;
        --default-runs) default_runs="$2"; shift 2 ;;
        --giant) giant="$2"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        --ipb-size) ipb_size="$2"; shift 2 ;;
        --dir) dir="$2"; shift 2 ;;
        --bin) bin="$2"; shift 2 ;;
        --mpremark) mpremark="$2"; shift 2 ;;
        --mapgen) mapgen="$2"; shift 2 ;;
        --measure) measure="$2"; shift 2 ;;
        --keep) keep=1; shift ;;
        --raw) raw=1; shift ;;
        --label) label="$2"; shift 2 ;;
        --profiles) profiles="$2"; shift 2 ;;
        -h|--help) usage; exit 0 ;;
        *) echo "run-bench.sh: unknown option '$1'" >&2; usage >&2; exit 2 ;;
    esac
done
[ -n "$sizes" ] || sizes="${MPREMARK_BENCH_SIZE:-$default_size}"
[ -n "$giant" ] || giant="${MPREMARK_BENCH_GIANT:-$default_giant}"
[ -n "$runs" ] || runs="${MPREMARK_BENCH_RUNS:-$default_runs}"
case "$runs" in ''|*[!0-9]*|0) echo "run-bench.sh: --runs needs a number above 0" >&2; exit 2 ;; esac

awk=$(command -v mawk || command -v awk || true)
[ -n "$awk" ] || { echo "run-bench.sh: no awk found" >&2; exit 2; }

# The comment pass (fragment Nas=, point objects) as a map maker might write
# it in awk: every CR dropped, then the blanks before a line, then blank
# lines; from a point object's header on (the tag alone, but for blanks
# after it: [POI] in any letter case, [RGN10], [RGN20]), lines are held and
# those with Nas= that do not begin with "[" become comment lines, all
# written out at the end line (one that begins with [END in any letter
# case) or at the end of the input; every line ends in CR LF. Unlike
# mpremark it knows no byte 26 and no NUL.
awk_comment='BEGIN { ORS = "\r\n" } { gsub(/\r/, ""); sub(/^[\001-\040]+/, "") } $0 == "" { next } { t = $0; sub(/[\001-\040]+$/, "", t) } toupper(t) == "[POI]" || t == "[RGN10]" || t == "[RGN20]" { o = 1 } o && index($0, "Nas=") && substr($0, 1, 1) != "[" { c = c "; " $0 ORS; next } o { h = h $0 ORS } !o { print } toupper(substr($0, 1, 4)) == "[END" { printf "%s%s", c, h; c = h = ""; o = 0 } END { printf "%s%s", c, h }'

find_tool() {  # name given-path
    if [ -n "$2" ]; then
        echo "$2"
    elif [ -n "$bin" ] && [ -x "$bin/$1" ]; then
        echo "$bin/$1"
    elif command -v "$1" >/dev/null 2>&1; then
        command -v "$1"
    else
        echo "run-bench.sh: cannot find $1 (give --bin or --${1#mpremark-})" >&2
        exit 2
    fi
}
mpremark=$(find_tool mpremark "$mpremark")
mapgen=$(find_tool mpremark-mapgen "$mapgen")
measure=$(find_tool mpremark-measure "$measure")

# Bytes of a size such as 64K, 256M, 1G.
bytes_of() {
    local text="$1" number unit
    number="${text%[KkMmGg]}"
    unit="${text#"$number"}"
    case "$number" in ''|*[!0-9]*) echo "run-bench.sh: bad size '$text'" >&2; exit 2 ;; esac
    case "$unit" in
        K|k) echo $((number * 1024)) ;;
        M|m) echo $((number * 1024 * 1024)) ;;
        G|g) echo $((number * 1024 * 1024 * 1024)) ;;
        *) echo "$number" ;;
    esac
}
bytes_of "$giant" >/dev/null
bytes_of "$ipb_size" >/dev/null
IFS=, read -ra size_list <<<"$sizes"
[ "${#size_list[@]}" -gt 0 ] || { echo "run-bench.sh: no size given" >&2; exit 2; }
for size in "${size_list[@]}"; do bytes_of "$size" >/dev/null; done

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
work="$dir/work.$$"
mkdir -p "$work"
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

file_size() { stat -c %s "$1"; }

# The passes, in the order of a round: name, input (the map, or the output
# of an earlier pass) and output file. "dd" is a plain read and write copy in
# blocks of 256 KiB, as mpremark reads and writes, made durable as mpremark
# makes its output: the least a pass can cost. cat copies in the kernel where
# it can (copy_file_range), without bringing the bytes to user space.
pass_names=("cat" "cat + fsync" "dd bs=256K conv=fsync" "comment" "uncomment" "comment all kinds"
            "uncomment all kinds" "awk comment" "comment 4 fragments" "uncomment 4 fragments")
pass_inputs=("map" "map" "map" "map" "comment" "map" "comment-all" "map" "map" "comment-4")
pass_outputs=("copy" "copy" "copy" "comment" "uncomment" "comment-all" "uncomment-all" "awk" "comment-4"
              "uncomment-4")
floor=2  # the pass the ratios to the floor are to
# The passes that run together, the second on the first one's output.
pass_groups=("0" "1" "2" "3 4" "5 6" "7" "8 9")
# The window's four suggestions, for the passes with several fragments.
four_fragments=(--fragment Nas= --fragment ukrainian= --fragment KOATUU= --fragment russian=)

# Sets PASS_ARGS (the command), PASS_INPUT, PASS_STDOUT (where its standard
# output goes, or empty) and PASS_SYNC (the file to sync after it, or empty)
# for pass number $1 on map $2.
pass_command() {  # index map
    local index="$1" map="$2" input output
    case "${pass_inputs[$index]}" in
        map) input="$map" ;;
        *) input="$work/${pass_inputs[$index]}.mp" ;;
    esac
    output="$work/${pass_outputs[$index]}.mp"
    PASS_INPUT="$input"
    PASS_STDOUT=""
    PASS_SYNC=""
    case "${pass_names[$index]}" in
        "cat") PASS_STDOUT="$output"; PASS_ARGS=(cat "$input") ;;
        "cat + fsync") PASS_STDOUT="$output"; PASS_SYNC="$output"; PASS_ARGS=(cat "$input") ;;
        "dd bs=256K conv=fsync") PASS_ARGS=(dd "if=$input" "of=$output" bs=256K conv=fsync status=none) ;;
        "awk comment") PASS_STDOUT="$output"; PASS_SYNC="$output"; PASS_ARGS=("$awk" "$awk_comment" "$input") ;;
        "comment"|"uncomment")
            PASS_ARGS=("$mpremark" "${pass_names[$index]}" --fragment Nas= --output "$output" "$input") ;;
        *" all kinds")
            PASS_ARGS=("$mpremark" "${pass_names[$index]% all kinds}" --fragment Nas= --skip '' --output "$output" "$input") ;;
        *" 4 fragments")
            PASS_ARGS=("$mpremark" "${pass_names[$index]% 4 fragments}" "${four_fragments[@]}" --output "$output" "$input") ;;
    esac
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Instructions per input byte of every pass, by callgrind, on a small map.
declare -A ipb
count_instructions() {
    local i bytes
    for i in "${!pass_names[@]}"; do ipb[$i]="n/a"; done
    if [ "$(bytes_of "$ipb_size")" -eq 0 ]; then
        return
    fi
    if ! command -v valgrind >/dev/null 2>&1; then
        echo "(valgrind not found: no instruction counts)" >&2
        return
    fi
    local map="$work/ipb.mp"
    # The giant object takes the same share of it as of the first map.
    local first_size small_giant
    first_size=$(bytes_of "${size_list[0]}")
    small_giant=$(awk -v g="$(bytes_of "$giant")" -v s="$first_size" -v i="$(bytes_of "$ipb_size")" \
        'BEGIN { printf "%d", (s > 0 && g > 0 ? i * g / s : 0) }')
    "$mapgen" --size "$ipb_size" --giant "$small_giant" "$map"
    for i in "${!pass_names[@]}"; do
        # fsync adds no instruction in user space.
        [ "${pass_names[$i]}" = "cat + fsync" ] && { ipb[$i]="${ipb[0]}"; continue; }
        pass_command "$i" "$map"
        bytes=$(file_size "$PASS_INPUT")
        local out="$work/callgrind.$i"
        if ! valgrind --tool=callgrind --callgrind-out-file="$out" "${PASS_ARGS[@]}" \
                >"${PASS_STDOUT:-/dev/null}" 2>"$work/valgrind.log"; then
            cat "$work/valgrind.log" >&2
            echo "run-bench.sh: pass '${pass_names[$i]}' failed under callgrind" >&2
            exit 1
        fi
        ipb[$i]=$(awk -v bytes="$bytes" '/^summary:/ { printf "%.2f", $2 / bytes }' "$out")
        if [ -n "$profiles" ]; then
            mkdir -p "$profiles"
            cp "$out" "$profiles/callgrind.$(echo "${pass_names[$i]}" | tr ' ' '-').out"
        fi
    done
    rm -f "$work"/*.mp "$work"/callgrind.*
}

machine_lines() {
    local cpu cores memory fs
    cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null || true)
    cores=$(nproc 2>/dev/null || echo "?")
    memory=$(awk '/^MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo 2>/dev/null || true)
    fs=$(df -PT "$dir" 2>/dev/null | awk 'NR == 2 { print $2 " on " $1 }')
    echo "Machine: ${cpu:-unknown cpu}, $cores cores, ${memory:-? memory}; maps on ${fs:-unknown disk}; $(uname -sr)."
}

count_instructions

echo "## mpremark against cat"
echo
machine_lines
echo "Program: $("$mpremark" --version 2>/dev/null || echo "?")${label:+ ($label)}; $runs runs of each pass, interleaved; medians; fragment Nas= (four fragments where named)."
echo "Instructions per input byte (user space only): callgrind on a map of $ipb_size$( [ "$(bytes_of "$giant")" -gt 0 ] && echo " with its giant polygon in the same share")."

declare -A summary
for size in "${size_list[@]}"; do
    giant_bytes=$(bytes_of "$giant")
    name="map-$size"
    [ "$giant_bytes" -gt 0 ] && name="$name-giant-$giant"
    map="$dir/$name.mp"
    if [ "$keep" -eq 0 ] || [ ! -s "$map" ]; then
        "$mapgen" --size "$size" --giant "$giant" "$map"
    fi
    map_bytes=$(file_size "$map")
    cat "$map" >/dev/null  # into the page cache

    # The awk one-liner against mpremark, once.
    "$mpremark" comment --fragment Nas= --output "$work/check-mpremark.mp" "$map"
    "$awk" "$awk_comment" "$map" >"$work/check-awk.mp"
    if difference=$(cmp "$work/check-mpremark.mp" "$work/check-awk.mp" 2>&1); then
        awk_check="the awk one-liner wrote the same bytes as mpremark comment"
    else
        awk_check="the awk one-liner's output differs from mpremark comment's: $difference"
    fi
    rm -f "$work/check-mpremark.mp" "$work/check-awk.mp"

    declare -A times=()
    declare -A user_times=()
    declare -A peak=()
    declare -A input_bytes=()
    for ((run = 1; run <= runs; run++)); do
        # Each round starts one group further on, so that no pass always
        # comes first or last.
        order=()
        for ((g = 0; g < ${#pass_groups[@]}; g++)); do
            read -ra group <<<"${pass_groups[$(( (g + run - 1) % ${#pass_groups[@]} ))]}"
            order+=("${group[@]}")
        done
        for i in "${order[@]}"; do
            pass_command "$i" "$map"
            input_bytes[$i]=$(file_size "$PASS_INPUT")
            sync
            wrapper=("$measure" --report "$work/report" --touch $((2 * map_bytes)))
            [ -n "$PASS_STDOUT" ] && wrapper+=(--stdout "$PASS_STDOUT")
            [ -n "$PASS_SYNC" ] && wrapper+=(--fsync "$PASS_SYNC")
            if ! "${wrapper[@]}" -- "${PASS_ARGS[@]}"; then
                echo "run-bench.sh: pass '${pass_names[$i]}' failed" >&2
                exit 1
            fi
            read -r seconds rss_kib _status user_seconds <"$work/report"
            times[$i]="${times[$i]:-} $seconds"
            user_times[$i]="${user_times[$i]:-} $user_seconds"
            if [ -z "${peak[$i]:-}" ] || [ "$rss_kib" -gt "${peak[$i]}" ]; then
                peak[$i]=$rss_kib
            fi
            # Each output goes as soon as it is not needed, so that the
            # files in the page cache stay few (on a virtual machine, memory
            # the cache has not used for a while can be slow to touch again).
            case "${pass_names[$i]}" in
                comment*) ;;
                uncomment*) rm -f "$PASS_INPUT" "$work/${pass_outputs[$i]}.mp" ;;
                *) rm -f "$work/${pass_outputs[$i]}.mp" ;;
            esac
        done
        rm -f "$work"/*.mp
    done

    echo
    echo "### Map of $size ($map_bytes bytes)$( [ "$giant_bytes" -gt 0 ] && echo ", one polygon of $giant in it")"
    echo
    echo "| pass | input MiB | median s | min s | × cat | × floor | MiB/s | user s/GiB | peak RSS MiB | instr/byte |"
    echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
    cat_median=$(echo "${times[0]}" | tr ' ' '\n' | grep . | median)
    floor_median=$(echo "${times[$floor]}" | tr ' ' '\n' | grep . | median)
    for i in "${!pass_names[@]}"; do
        med=$(echo "${times[$i]}" | tr ' ' '\n' | grep . | median)
        min=$(echo "${times[$i]}" | tr ' ' '\n' | grep . | sort -g | head -n 1)
        user=$(echo "${user_times[$i]}" | tr ' ' '\n' | grep . | median)
        awk -v name="${pass_names[$i]}" -v bytes="${input_bytes[$i]}" -v med="$med" -v min="$min" \
            -v cat="$cat_median" -v floor="$floor_median" -v user="$user" -v rss="${peak[$i]}" -v ipb="${ipb[$i]}" 'BEGIN {
                mib = bytes / 1048576
                printf "| %s | %.1f | %.3f | %.3f | %.2f | %.2f | %.0f | %.2f | %.1f | %s |\n",
                    name, mib, med, min, (cat > 0 ? med / cat : 0), (floor > 0 ? med / floor : 0),
                    (med > 0 ? mib / med : 0), (bytes > 0 ? user / (bytes / 1073741824) : 0), rss / 1024, ipb
            }'
        summary["$size,$i"]=$(awk -v med="$med" -v bytes="${input_bytes[$i]}" -v rss="${peak[$i]}" \
            'BEGIN { printf "%.2f s/GiB, %.1f MiB", med / (bytes / 1073741824), rss / 1024 }')
    done
    echo
    echo "Check: $awk_check."
    if [ "$raw" -eq 1 ]; then
        echo
        for i in "${!pass_names[@]}"; do echo "Runs of ${pass_names[$i]}:${times[$i]}"; done
    fi
    unset times user_times peak input_bytes
    if [ "$keep" -eq 0 ]; then rm -f "$map"; fi
done

# With several sizes, the growth: seconds per GiB of input and peak memory.
if [ "${#size_list[@]}" -gt 1 ]; then
    echo
    echo "### Growth with the size (seconds per GiB of input, peak RSS)"
    echo
    header="| pass |"
    rule="|---|"
    for size in "${size_list[@]}"; do header="$header $size |"; rule="$rule---:|"; done
    echo "$header"
    echo "$rule"
    for i in "${!pass_names[@]}"; do
        row="| ${pass_names[$i]} |"
        for size in "${size_list[@]}"; do row="$row ${summary["$size,$i"]} |"; done
        echo "$row"
    done
fi

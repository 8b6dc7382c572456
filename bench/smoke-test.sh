#!/usr/bin/env bash
# Runs the benchmark on a tiny map, once, and checks that it printed its
# table: the header, the rule and one row of eight cells for each pass. The
# figures are not looked at: timings on a shared machine prove nothing.
#   smoke-test.sh WORK_DIR [run-bench.sh options naming the programs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work="$1"
shift
rm -rf "$work"
mkdir -p "$work"
output=$(bash "$here/run-bench.sh" --size 64K,128K --giant 16K --runs 1 --ipb-size 64K \
    --dir "$work" "$@")
printf '%s\n' "$output"

fail() { echo "smoke-test: $*" >&2; exit 1; }
header='| pass | input MiB | median s | min s | × cat | × floor | MiB/s | user s/GiB | peak RSS MiB | instr/byte |'
[ "$(printf '%s\n' "$output" | grep -cxF "$header")" -eq 2 ] || fail "not two tables"
for pass in "cat" "cat + fsync" "dd bs=256K conv=fsync" "comment" "uncomment" "comment all kinds" \
    "uncomment all kinds" "awk comment" "comment 4 fragments" "uncomment 4 fragments"; do
    rows=$(printf '%s\n' "$output" | grep -F "| $pass |" | awk -F'|' 'NF == 12' | wc -l)
    # Two size tables and the growth table (which has three cells).
    [ "$rows" -eq 2 ] || fail "pass '$pass': $rows rows of ten cells, not 2"
    printf '%s\n' "$output" | grep -F "| $pass |" | awk -F'|' 'NF == 5' | grep -q . ||
        fail "pass '$pass' not in the growth table"
done
printf '%s\n' "$output" | grep -q '^Machine: ' || fail "no machine line"
# On the generated maps the awk one-liner and mpremark agree byte for byte.
[ "$(printf '%s\n' "$output" | grep -cxF 'Check: the awk one-liner wrote the same bytes as mpremark comment.')" -eq 2 ] ||
    fail "the awk one-liner and mpremark comment differ"
[ -z "$(ls -A "$work")" ] || fail "files left behind in $work: $(ls -A "$work")"
rm -rf "$work"
echo "smoke-test: the benchmark ran and printed its tables"

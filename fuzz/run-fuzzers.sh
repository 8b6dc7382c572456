#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in a folder of their own, then runs each target
# for a bounded time from a seed corpus made of the maps of the tests, the
# sample and fuzz/corpus/, together with every input kept in
# tests/data/regressions/.
#
#   fuzz/run-fuzzers.sh [SECONDS_PER_TARGET]     (default 60)
#
# Environment: MPREMARK_FUZZ_BUILD, the build folder (default build-fuzz);
# MPREMARK_FUZZ_JOBS, parallel build jobs (default 2).
#
# Prints the executions of each target. When a target finds an input that
# breaks a property (or crashes, leaks or hangs), the input is copied to
# tests/data/regressions/ as <target>-<kind>-<hash>, where the test suite
# runs it from then on, and the script fails once every target has run.
# Needs cmake, clang and libFuzzer's runtime (Debian 12: clang libclang-rt-14-dev).
set -euo pipefail

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds < 1)); then
  echo "usage: $0 [SECONDS_PER_TARGET]" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MPREMARK_FUZZ_BUILD:-$root/build-fuzz}
jobs=${MPREMARK_FUZZ_JOBS:-2}
targets=(line_files comment_out uncomment)
regressions=$root/tests/data/regressions

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMPREMARK_FUZZ=ON -DMPREMARK_SANITIZE=ON -DMPREMARK_TESTS=OFF -DMPREMARK_GUI=OFF -DMPREMARK_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target "${targets[@]/#/fuzz_}"

# Seeds: each map behind a few headers of settings (see tests/support/FuzzChecks.h):
# the defaults, tiny hold limits and reads, all kinds scanned, fragments
# that are a tag or the comment mark, several fragments, and blocks of 16, 32 and 64 bytes (the
# line reader's block in byte 1, a pass's in the high bits of byte 4).
seeds=$build/fuzz-seeds
rm -rf "$seeds"
mkdir -p "$seeds"
headers=(
  '\x06\x00\x00\x00\x04Nas='
  '\x06\x08\x03\x11\x04Nas='
  '\x00\x05\x01\x2a\x07KOATUU='
  '\x01\x10\x07\x63\x01;'
  '\x06\x03\x02\x05\x05[END]'
  '\x06\x10\x00\x00\x14Nas='
  '\x00\x20\x05\x07\x24Nas='
  '\x06\x40\x01\x09\x35[END]'
  '\x06\x00\x00\x00\x0cNas=\nKOATUU='
  '\x00\x07\x03\x02\x1eLabel=\nNas=\n; K'
)
n=0
for map in "$root"/tests/data/*.mp "$root"/samples/*.mp "$root"/fuzz/corpus/*.mp; do
  [[ -f $map ]] || continue
  for header in "${headers[@]}"; do
    n=$((n + 1))
    { printf "$header"; cat "$map"; } >"$seeds/seed-$n"
  done
done
seed_dirs=("$seeds")
if compgen -G "$regressions/*" >/dev/null; then
  seed_dirs+=("$regressions")
fi

# A small quarantine: each run allocates and frees the passes' 256 KiB
# buffers many times, and the default quarantine makes that several times
# slower.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16}

artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts" "$regressions"
failed=()
printf '%-14s %12s %8s  %s\n' target executions seconds result
for target in "${targets[@]}"; do
  corpus=$build/fuzz-corpus/$target
  log=$build/fuzz-$target.log
  mkdir -p "$corpus"
  rm -f "$artifacts/$target"-*
  status=0
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$target-" "$corpus" "${seed_dirs[@]}" >"$log" 2>&1 || status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [[ -z $executions ]]; then
    executions=$(sed -n 's/^#\([0-9]*\).*/\1/p' "$log" | tail -1)
  fi
  result=ok
  found=("$artifacts/$target"-*)
  if ((status != 0)) || [[ -e ${found[0]} ]]; then
    result="FAILED (exit $status), log: $log"
    failed+=("$target")
    for input in "${found[@]}"; do
      [[ -e $input ]] || continue
      cp "$input" "$regressions/$(basename "$input")"
      result+=", kept: tests/data/regressions/$(basename "$input")"
    done
    grep -m1 -E 'mpremark property broken|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error' "$log" >&2 || true
  fi
  printf '%-14s %12s %8s  %s\n' "$target" "${executions:-?}" "$seconds" "$result"
done

if ((${#failed[@]})); then
  echo "fuzzing found failures in: ${failed[*]}" >&2
  exit 1
fi

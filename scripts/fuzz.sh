#!/usr/bin/env bash
# Fuzzes every loader: builds the targets of tests/fuzz/targets/ with clang's
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/,
# then runs each for the given number of seconds (default 60), one after the
# other, starting from its committed corpus and regression inputs:
#   scripts/fuzz.sh [seconds per target]
# Inputs that reach new code go to build-fuzz/corpus/<target>/ (the committed
# corpus is left as it is). A crash, a failed check, a hang over one second,
# a leak or an allocation beyond 2 GB stops the target and leaves the input in
# build-fuzz/findings/<target>/: fix the code, then commit the input under
# tests/fuzz/regressions/<target>/ so every test run replays it.
# Ends with one line per target (executions, speed, findings) and a total.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
qx_require_packages || exit 1
cd "$QX_ROOT"

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [seconds per target]"
  exit 2
fi

echo "=== Building the fuzz targets (clang, libFuzzer, ASan + UBSan) ==="
if ! CC=clang CXX=clang++ qx_configure build-fuzz -DQX_FUZZ=ON -DQX_BUILD_BENCH=OFF ||
   ! cmake --build build-fuzz -j "$QX_JOBS" --target qx_fuzzers; then
  echo "The fuzz targets did not build."
  echo "Total: 0 targets fuzzed, build failed"
  exit 1
fi

work="$QX_ROOT/build-fuzz/work"
mkdir -p "$work"
summary=()
found=0
for program in "$QX_ROOT"/build-fuzz/fuzz/fuzz_*; do
  name="${program##*/fuzz_}"
  corpus="$QX_ROOT/build-fuzz/corpus/$name"
  findings="$QX_ROOT/build-fuzz/findings/$name"
  log="$QX_ROOT/build-fuzz/$name.log"
  mkdir -p "$corpus" "$findings"
  echo "=== $name: $seconds s ==="
  # The engine writes log.txt into the working folder: keep it out of the tree.
  (cd "$work" && "$program" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
     -malloc_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
     "$corpus" "$QX_ROOT/tests/fuzz/corpus/$name" "$QX_ROOT/tests/fuzz/regressions/$name") \
     > "$log" 2>&1
  code=$?
  runs=$(grep -oE "stat::number_of_executed_units: *[0-9]+" "$log" | grep -oE "[0-9]+$" | tail -n 1)
  speed=$(grep -oE "stat::average_exec_per_sec: *[0-9]+" "$log" | grep -oE "[0-9]+$" | tail -n 1)
  inputs=$(find "$findings" -type f | wc -l)
  if [ "$code" -ne 0 ] || [ "$inputs" -ne 0 ]; then
    found=$((found + 1))
    result="FOUND (exit $code): $(find "$findings" -type f | head -n 3 | tr '\n' ' ')"
    grep -E "ERROR: |check failed|SUMMARY" "$log" | head -n 5
  else
    result="no findings"
  fi
  line="$name: ${runs:-0} executions, ${speed:-0}/s, $result"
  echo "$line"
  summary+=("$line")
done

echo
echo "=== Fuzzing summary ($seconds s per target; logs in build-fuzz/<target>.log) ==="
printf '%s\n' "${summary[@]}"
echo "Total: ${#summary[@]} targets fuzzed, $found with findings"
[ "$found" -eq 0 ]

#!/usr/bin/env bash
# Fuzzes every loader: builds the targets of tests/fuzz/targets/ with clang's
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/,
# then runs each for the given number of seconds (default 60), one after the
# other, starting from its committed corpus and regression inputs:
#   scripts/fuzz.sh [seconds per target] [target...]   (default: all targets)
# Inputs that reach new code go to build-fuzz/corpus/<target>/ (the committed
# corpus is left as it is). A crash, a failed check, a hang over one second,
# a leak or an allocation beyond 2 GB stops the target and leaves the input in
# build-fuzz/findings/<target>/: fix the code, then commit the input under
# tests/fuzz/regressions/<target>/ so every test run replays it. A committed
# input never counts as a finding (the tests replay those): one that passes
# a limit on a busy machine is named in the target's line and not counted.
# Ends with one line per target (executions, speed, findings) and a total.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
qx_require_packages || exit 1
cd "$QX_ROOT"

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [seconds per target] [target...]"
  exit 2
fi
shift $(( $# > 0 ? 1 : 0 ))
wanted=("$@")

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
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " =~ " $name " ]]; then continue; fi
  corpus="$QX_ROOT/build-fuzz/corpus/$name"
  findings="$QX_ROOT/build-fuzz/findings/$name"
  log="$QX_ROOT/build-fuzz/$name.log"
  mkdir -p "$corpus" "$findings"
  # The fuzzer refuses folders that do not exist: a target may have no
  # regression inputs yet.
  inputs=("$corpus")
  for folder in "$QX_ROOT/tests/fuzz/corpus/$name" "$QX_ROOT/tests/fuzz/regressions/$name"; do
    [ -d "$folder" ] && inputs+=("$folder")
  done
  echo "=== $name: $seconds s ==="
  # Only what this run finds counts: inputs an earlier run left in the
  # findings folder (perhaps fixed and committed since) are not reported.
  started="$work/$name.started"
  touch "$started"
  # The engine writes log.txt into the working folder: keep it out of the tree.
  # The fuzzing runs in a child process (-fork=1) so that an input taking
  # longer than a second is kept as a finding while the fuzzing goes on;
  # crashes and allocations beyond 2 GB stop the target.
  (cd "$work" && "$program" -fork=1 -ignore_timeouts=1 -max_total_time="$seconds" -timeout=1 \
     -rss_limit_mb=2048 -malloc_limit_mb=2048 -artifact_prefix="$findings/" "${inputs[@]}") \
     > "$log" 2>&1
  code=$?
  # The last progress line: "#<executions>: cov: ... exec/s <n> oom/timeout/crash: a/b/c ..."
  progress=$(grep -E "^#[0-9]+: cov:" "$log" | tail -n 1)
  runs=$(echo "$progress" | sed -nE 's/^#([0-9]+):.*/\1/p')
  speed=$(echo "$progress" | sed -nE 's/.*exec\/s ([0-9]+).*/\1/p')
  failures=$(echo "$progress" | sed -nE 's/.*oom\/timeout\/crash: ([0-9]+\/[0-9]+\/[0-9]+).*/\1/p')
  # The committed inputs are replayed by the tests (fuzz.<target>); one of
  # them kept here is no new finding, even when a busy machine makes it pass
  # the time limit under the sanitizers. Such copies are removed and named.
  committed=""
  if [ ${#inputs[@]} -gt 1 ]; then
    committed=$(find "${inputs[@]:1}" -type f -exec sha1sum {} + | cut -d' ' -f1)
  fi
  new_findings=()
  replayed=()
  while IFS= read -r file; do
    [ -n "$file" ] || continue
    sum=$(sha1sum "$file" | cut -d' ' -f1)
    if [ -n "$committed" ] && grep -qx "$sum" <<<"$committed"; then
      replayed+=("${file##*/}")
      rm -f "$file"
    else
      new_findings+=("$file")
    fi
  done < <(find "$findings" -type f -newer "$started")
  # The fuzzer's exit code counts only when no committed input explains it.
  if [ ${#new_findings[@]} -ne 0 ] || { [ "$code" -ne 0 ] && [ ${#replayed[@]} -eq 0 ]; }; then
    found=$((found + 1))
    result="FOUND (exit $code): ${new_findings[*]:0:3}"
    grep -E "ERROR: |check failed|SUMMARY" "$log" | head -n 5
  else
    result="no findings"
  fi
  if [ ${#replayed[@]} -ne 0 ]; then
    result="$result (committed inputs over the limits here, not counted: ${replayed[*]})"
  fi
  line="$name: ${runs:-0} executions, ${speed:-0}/s, oom/timeout/crash ${failures:-?}, $result"
  echo "$line"
  summary+=("$line")
done

echo
echo "=== Fuzzing summary ($seconds s per target; logs in build-fuzz/<target>.log) ==="
printf '%s\n' "${summary[@]}"
echo "Total: ${#summary[@]} targets fuzzed, $found with findings"
[ "$found" -eq 0 ]

#!/usr/bin/env bash
# Builds and runs every test, three times:
# - the normal build: every CTest test, the device tests (label gl) on Mesa's
#   software rasterizer included, the fuzz corpus replay, the short soak and
#   the resize storm;
# - AddressSanitizer + UndefinedBehaviorSanitizer (with LeakSanitizer): every
#   test again, the device tests included;
# - ThreadSanitizer: the tests that start threads (label threads).
# Each build compiles only what its run needs. The times of every build and
# run are printed at the end, before the line "Total: N passed, M failed";
# the exit code is non-zero on any failure, a failed build included.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
qx_require_packages || exit 1
cd "$QX_ROOT"

passed=0
failed=0
status=0
problems=()
timings=()

# Runs a command and records how long it took under the given name.
timed() {
  local name="$1"
  shift
  local start=$SECONDS
  "$@"
  local result=$?
  timings+=("$(printf '%-44s %5d s' "$name" $((SECONDS - start)))")
  return $result
}

# Configures and builds the given targets in one folder:
# build_targets <label> <folder> "<cmake options>" <target>...
build_targets() {
  local label="$1" folder="$2" options="$3"
  shift 3
  echo "=== Building ($label) ==="
  # shellcheck disable=SC2086
  if qx_configure "$folder" $options && cmake --build "$QX_ROOT/$folder" -j "$QX_JOBS" --target "$@"; then
    return 0
  fi
  echo "*** The $label build failed: its tests did not run."
  problems+=("the $label build failed")
  status=1
  return 1
}

# Runs ctest in a build folder and adds its counts to the totals.
run_ctest() {
  local label="$1" folder="$2"
  shift 2
  echo "=== $label ==="
  local log="$QX_ROOT/$folder.ctest.log"
  qx_with_display ctest --test-dir "$QX_ROOT/$folder" -j "$QX_JOBS" --output-on-failure "$@" 2>&1 | tee "$log"
  local result=${PIPESTATUS[0]}
  local summary
  summary=$(grep -E "tests passed, [0-9]+ tests failed out of [0-9]+" "$log" | tail -n 1)
  if [ -z "$summary" ]; then
    echo "*** $label: no test summary"
    problems+=("$label gave no test summary")
    status=1
    return
  fi
  local total bad
  bad=$(echo "$summary" | sed -E 's/.*tests passed, ([0-9]+) tests failed out of ([0-9]+).*/\1/')
  total=$(echo "$summary" | sed -E 's/.*tests passed, ([0-9]+) tests failed out of ([0-9]+).*/\2/')
  passed=$((passed + total - bad))
  failed=$((failed + bad))
  [ "$result" -eq 0 ] || status=1
}

# Everything the tests run: the test programs, the tools the rendering tests,
# the soak and the storm call, and the fuzz replay.
test_targets=(qx_test_programs)

if timed "build: normal (tests and benchmarks)" build_targets "normal" build "" all; then
  timed "tests: normal build, all" run_ctest "All tests (normal build)" build
fi

if timed "build: ASan + UBSan (tests only)" \
     build_targets "AddressSanitizer + UndefinedBehaviorSanitizer" build-asan \
     "-DQX_SANITIZE=ON -DQX_BUILD_BENCH=OFF" "${test_targets[@]}"; then
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    timed "tests: ASan + UBSan, all" run_ctest "All tests (ASan + UBSan)" build-asan
fi

if timed "build: TSan (programs with thread tests)" \
     build_targets "ThreadSanitizer" build-tsan "-DQX_TSAN=ON -DQX_BUILD_BENCH=OFF" qx_thread_tests; then
  TSAN_OPTIONS=halt_on_error=1 \
    timed "tests: TSan, label threads" run_ctest "Tests that start threads (TSan)" build-tsan -L threads
fi

echo
echo "=== Times ==="
printf '%s\n' "${timings[@]}"
for problem in "${problems[@]}"; do echo "*** Not counted: $problem"; done
echo "Total: $passed passed, $failed failed"
exit $status

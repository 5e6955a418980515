#!/usr/bin/env bash
# Builds and runs every test: the normal build (all CTest tests, including the
# ones that need the OpenGL device, on Mesa's software rasterizer), the unit
# tests again under AddressSanitizer + UndefinedBehaviorSanitizer, and the
# multi-threaded tests under ThreadSanitizer. Exits non-zero on any failure.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
qx_require_packages || exit 1
cd "$QX_ROOT"

passed=0
failed=0
status=0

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
    echo "$label: no test summary"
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

echo "=== Building (normal) ==="
qx_build build || exit 1
run_ctest "All tests (normal build)" build

echo "=== Building (AddressSanitizer + UndefinedBehaviorSanitizer) ==="
qx_build build-asan -DQX_SANITIZE=ON -DQX_BUILD_BENCH=OFF || exit 1
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_ctest "Unit tests (ASan + UBSan)" build-asan -L unit

echo "=== Building (ThreadSanitizer) ==="
qx_configure build-tsan -DQX_TSAN=ON -DQX_BUILD_BENCH=OFF || exit 1
cmake --build build-tsan -j "$QX_JOBS" --target qx_concurrency_tests || exit 1
# Test suites whose names start with "Thread" exercise several threads at once.
TSAN_OPTIONS=halt_on_error=1 run_ctest "Concurrency tests (TSan)" build-tsan -L unit -R '^Thread'


echo
echo "Total: $passed passed, $failed failed"
exit $status

#!/usr/bin/env bash
# The full-length soak and the resize storm of the demonstration, under
# AddressSanitizer and LeakSanitizer (in build-asan/, shared with
# scripts/test.sh):
#   scripts/soak.sh [frames]        (default 10000)
# The soak renders the frames at 160 x 120, cycling the three modes every 10
# frames while a script adds lights and models; the storm makes 300 window
# changes and compares the frame after it with a fresh start. Prints the
# figures: frames and time, GL errors, the live device objects after every
# mode cycle, the bytes LeakSanitizer found leaked, and the storm's result.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
qx_require_packages || exit 1
cd "$QX_ROOT"

frames="${1:-10000}"
if ! [[ "$frames" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/soak.sh [frames]"
  exit 2
fi

echo "=== Building qx_soak (AddressSanitizer + UndefinedBehaviorSanitizer) ==="
if ! qx_configure build-asan -DQX_SANITIZE=ON -DQX_BUILD_BENCH=OFF ||
   ! cmake --build build-asan -j "$QX_JOBS" --target qx_soak; then
  echo "qx_soak did not build."
  exit 1
fi

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1
soak="$QX_ROOT/build-asan/bin/tools/qx_soak"
log="$QX_ROOT/build-asan/soak.log"

echo "=== Soak: $frames frames ==="
start=$(date +%s)
qx_with_display "$soak" --document "$QX_ROOT/Resources/SSAO.txt" \
  --script "$QX_ROOT/tests/soak/AddObjects.txt" --frames "$frames" --size 160x120 > "$log" 2>&1
soak_code=$?
cat "$log"
leaked=$(grep -oE "SUMMARY: AddressSanitizer: [0-9]+ byte" "$log" | grep -oE "[0-9]+" | head -n 1)
echo "Leaked: ${leaked:-0} bytes (LeakSanitizer at exit); soak exit code $soak_code; $(( $(date +%s) - start )) s"

echo "=== Resize storm: 300 window changes ==="
qx_with_display cmake -DSOAK="$soak" -DDOCUMENT="$QX_ROOT/Resources/SSAO.txt" -DSTORM=300 \
  -DSIZE=160x120 -DMODE=2 -DOUTPUT_DIR="$QX_ROOT/build-asan/soak" -P "$QX_ROOT/tests/soak/RunStorm.cmake"
storm_code=$?

[ "$soak_code" -eq 0 ] && [ "$storm_code" -eq 0 ]

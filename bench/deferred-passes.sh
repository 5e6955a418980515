#!/usr/bin/env bash
# Measures the deferred pipeline on the device with qx_capture's per-pass
# GPU times (one run each, 1024 x 768 unless QX_BENCH_SIZE says otherwise):
# the demonstration's frame in its three modes and each pass's share, low
# against high quality occlusion, sixteen point lights as spheres against
# the same lights over the whole screen, and eight directional lights in one
# batched pass against eight single passes. Every ratio compares figures
# taken in the same run of this script.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
qx_require_packages
cd "$QX_ROOT"
qx_configure build
cmake --build build -j "$QX_JOBS" --target qx_capture > /dev/null
size="${QX_BENCH_SIZE:-1024x768}"
frames="${QX_BENCH_FRAMES:-13}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

capture() {  # capture <name> <document> <mode> [options...]
  local name="$1" document="$2" mode="$3"
  shift 3
  qx_with_display build/bin/tools/qx_capture --document "$document" --mode "$mode" --size "$size" \
    --frames "$frames" --pass-times "$@" > "$out/$name.txt"
}

# The median GPU milliseconds of the passes named (summed), from a report.
gpu() {  # gpu <name> <pass>[,<pass>...]
  awk -v passes="$2" 'BEGIN { n = split(passes, wanted, ",") }
    /^  [a-z]/ { for (i = 1; i <= n; ++i) {
      line = $0; sub(/^  /, "", line)
      if (index(line, wanted[i] " ") == 1) { rest = substr(line, length(wanted[i]) + 1); split(rest, f, " "); sum += f[1] } } }
    END { printf "%.3f", sum }' "$out/$1.txt"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }'; }

for mode in 0 1 2; do capture "mode$mode" Resources/SSAO.txt "$mode"; done
capture spheres bench/scenes/PointLights.txt 2 --resources Resources --point-lights spheres
capture screen bench/scenes/PointLights.txt 2 --resources Resources --point-lights screen
capture batched bench/scenes/DirectionalLights.txt 2 --resources Resources --directional-batch 8
capture single bench/scenes/DirectionalLights.txt 2 --resources Resources --directional-batch 1

for mode in 0 1 2; do
  echo "=== The demonstration, mode $mode, $size ==="
  grep -E "^(Frame time|Triangles|GL_RENDERER|Pass times|  )" "$out/mode$mode.txt"
  echo
done

low=$(gpu mode1 "linear depth,occlusion,blur")
high=$(gpu mode2 "occlusion,blur")
frame=$(gpu mode2 sum)
spheres=$(gpu spheres "point lights")
screen=$(gpu screen "point lights")
batched=$(gpu batched "directional lights")
single=$(gpu single "directional lights")
echo "=== Figures (GPU medians, ms) ==="
echo "Low quality occlusion (linear depth + occlusion + blur): $low"
echo "High quality occlusion (occlusion + blur):               $high"
echo "  ratio low / high:                                      $(ratio "$low" "$high")"
echo "Occlusion + blur share of the mode 2 frame ($frame):      $(ratio "$high" "$frame")"
echo "16 point lights as spheres: $spheres, over the screen: $screen"
echo "  ratio spheres / screen:                                $(ratio "$spheres" "$screen")"
echo "8 directional lights in one pass: $batched, in eight passes: $single"
echo "  ratio batched / single:                                $(ratio "$batched" "$single")"

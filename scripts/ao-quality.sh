#!/usr/bin/env bash
# How close the engine's ambient occlusion comes to the ray-traced ground
# truth, for the demonstration's fixed camera poses (Resources/OcclusionPoses.txt).
# For each pose it traces the reference (qx_ao_reference), runs the low and
# high quality occlusion and the classic baseline on the same frame
# (qx_ao_quality), prints one table and writes one picture per pose:
# reference | low | high | high-orig | baseline over their error maps.
#
# Settings (environment):
#   QX_AO_SIZE         window size (default 1024x768)
#   QX_AO_SAMPLES      reference rays per pixel (default 512)
#   QX_AO_TIMING_RUNS  timed runs of each method's passes (default 5)
#   QX_AO_OUTPUT       folder of the pictures and raw references
#                      (default build/ao-quality)
#   QX_AO_TOOLS        folder holding built qx_ao_reference and qx_ao_quality:
#                      skips the package check and the build (the tests use it)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$QX_ROOT"

size="${QX_AO_SIZE:-1024x768}"
samples="${QX_AO_SAMPLES:-512}"
runs="${QX_AO_TIMING_RUNS:-5}"
output="${QX_AO_OUTPUT:-$QX_ROOT/build/ao-quality}"
poses="$QX_ROOT/Resources/OcclusionPoses.txt"
document="$QX_ROOT/Resources/SSAO.txt"

if [ -n "${QX_AO_TOOLS:-}" ]; then
  tools="$QX_AO_TOOLS"
else
  qx_require_packages
  qx_configure build
  cmake --build build -j "$QX_JOBS" --target qx_ao_reference qx_ao_quality
  tools="$QX_ROOT/build/bin/tools"
fi
mkdir -p "$output"

rows="$output/rows.txt"
: > "$rows"
for pose in $(sed -n 's/^Pose = //p' "$poses"); do
  echo "Pose $pose: tracing $samples rays per pixel at $size..." >&2
  traced=$(qx_with_display "$tools/qx_ao_reference" --document "$document" --poses "$poses" \
    --pose "$pose" --size "$size" --samples "$samples" \
    --output "$output/$pose-reference.png" --raw "$output/$pose-reference.raw")
  seconds=$(sed -n 's/^Trace time: \([0-9.]*\) s.*/\1/p' <<< "$traced")
  echo "Row: $pose reference - - - - - $(awk -v s="$seconds" 'BEGIN { printf "%.0f", s * 1000 }')" >> "$rows"
  qx_with_display "$tools/qx_ao_quality" --document "$document" --poses "$poses" --pose "$pose" \
    --size "$size" --reference "$output/$pose-reference.raw" --timing-runs "$runs" \
    --picture "$output/$pose.png" | grep '^Row:' >> "$rows"
done

echo
echo "Ambient occlusion against the ray-traced reference ($size, $samples rays per pixel)"
awk '
  BEGIN {
    printf "%-9s %-9s %7s %9s %9s %9s %10s %11s\n", "pose", "method", "SSIM", "MSE",
           "MSE/base", "band/int", "open floor", "time (ms)"
  }
  $1 == "Row:" {
    printf "%-9s %-9s %7s %9s %9s %9s %10s %11s\n", $2, $3, $4, $5, $6, $7, $8, $9
  }' "$rows"
echo
echo "Pictures: $output/<pose>.png (reference | low | high | high-orig | baseline, error maps below)"

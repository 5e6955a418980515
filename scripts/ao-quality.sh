#!/usr/bin/env bash
# How close the engine's ambient occlusion comes to the ray-traced ground
# truth, for fixed camera poses.
#   scripts/ao-quality.sh [INPUT POSES]...
# INPUT is a resource document (.txt) or a model file (shown on the stage
# qx_view puts it on), POSES its pose file. Without arguments: the
# demonstration's document with Resources/OcclusionPoses.txt, then
# 2CylinderEngine and CesiumMilkTruck of Debian's assimp-testmodels with
# their poses in Resources/OcclusionPoses/.
# For each pose it traces the reference (qx_ao_reference), runs the low and
# high quality occlusion, the high quality with the original frame
# settings (high-orig), the horizon search the high quality replaced (with
# those original settings) and the classic baseline on the same frame
# (qx_ao_quality), prints one table and writes one picture per pose:
# reference | low | high | high-orig | horizon | baseline over their error
# maps. Times are the median of the timed runs and their spread (slowest
# minus fastest).
#
# Settings (environment):
#   QX_AO_SIZE         window size (default 1024x768)
#   QX_AO_SAMPLES      reference rays per pixel (default 512)
#   QX_AO_TIMING_RUNS  timed runs of each method's passes (default 5)
#   QX_AO_OUTPUT       folder of the pictures and raw references
#                      (default build/ao-quality)
#   QX_AO_TOOLS        folder holding built qx_ao_reference and qx_ao_quality:
#                      skips the package check and the build (the tests use it)
#   QX_AO_REUSE        1: keep the references an earlier run of the same size
#                      and rays traced (the tracing does not depend on the
#                      shaders, so tuning them needs it only once)
#   QX_AO_PATTERNS     N above 1: measures every pose again with the random-
#                      offset textures 1 to N-1 as well (qx_ao_quality
#                      --pattern; 0 is the engine's) and prints, after the
#                      table, each figure's median and range over the N, and
#                      at how many `high` is at or past `high-orig` (default 1)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

models=/usr/share/assimp/models
if [ $# -eq 0 ]; then
  set -- "$QX_ROOT/Resources/SSAO.txt" "$QX_ROOT/Resources/OcclusionPoses.txt" \
    "$models/glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb" \
    "$QX_ROOT/Resources/OcclusionPoses/2CylinderEngine.txt" \
    "$models/glTF/CesiumMilkTruck/CesiumMilkTruck.gltf" "$QX_ROOT/Resources/OcclusionPoses/CesiumMilkTruck.txt"
fi
if [ $(($# % 2)) -ne 0 ]; then
  echo "usage: scripts/ao-quality.sh [INPUT POSES]... (a document or model file, then its pose file)" >&2
  exit 2
fi
# Pairs of the input's option (--document or --model), the input and its
# poses, with paths made absolute before the script moves to the root.
inputs=()
while [ $# -gt 0 ]; do
  for file in "$1" "$2"; do
    [ -r "$file" ] || { echo "scripts/ao-quality.sh: cannot read '$file'" >&2; exit 2; }
  done
  option=--model
  [[ "$1" == *.txt ]] && option=--document
  inputs+=("$option" "$(realpath "$1")" "$(realpath "$2")")
  shift 2
done
cd "$QX_ROOT"

size="${QX_AO_SIZE:-1024x768}"
samples="${QX_AO_SAMPLES:-512}"
runs="${QX_AO_TIMING_RUNS:-5}"
patterns="${QX_AO_PATTERNS:-1}"
[[ "$patterns" =~ ^[1-9][0-9]*$ ]] && [ "$patterns" -le 1001 ] || {
  echo "scripts/ao-quality.sh: QX_AO_PATTERNS takes a whole number from 1 to 1001" >&2
  exit 2
}
output="${QX_AO_OUTPUT:-$QX_ROOT/build/ao-quality}"

if [ -n "${QX_AO_TOOLS:-}" ]; then
  tools="$QX_AO_TOOLS"
else
  qx_require_packages
  qx_configure build
  cmake --build build -j "$QX_JOBS" --target qx_ao_reference qx_ao_quality
  tools="$QX_ROOT/build/bin/tools"
fi
mkdir -p "$output"

# The loop's current pose measured against its reference, with further options.
measure() {
  qx_with_display "$tools/qx_ao_quality" "${input[@]}" --poses "$poses" --pose "$pose" \
    --size "$size" --reference "$output/$pose-reference.raw" "$@"
}

rows="$output/rows.txt"
: > "$rows"
# Each pattern's rows as "pattern pose method SSIM MSE MSE/base band floor".
pattern_rows="$output/pattern-rows.txt"
: > "$pattern_rows"
for ((i = 0; i < ${#inputs[@]}; i += 3)); do
  input=("${inputs[i]}" "${inputs[i + 1]}")
  poses="${inputs[i + 2]}"
  for pose in $(sed -n 's/^Pose = //p' "$poses"); do
    # The tracer's report sits beside the reference, so a reused one keeps
    # its size, rays and time.
    report="$output/$pose-reference.txt"
    if [ "${QX_AO_REUSE:-0}" = 1 ] && [ -s "$output/$pose-reference.raw" ] &&
       [ "$(head -n 1 "$report" 2>/dev/null)" = "$size $samples" ]; then
      echo "Pose $pose: reusing the traced reference" >&2
    else
      echo "Pose $pose: tracing $samples rays per pixel at $size..." >&2
      traced=$(qx_with_display "$tools/qx_ao_reference" "${input[@]}" --poses "$poses" \
        --pose "$pose" --size "$size" --samples "$samples" \
        --output "$output/$pose-reference.png" --raw "$output/$pose-reference.raw")
      printf '%s %s\n%s\n' "$size" "$samples" "$traced" > "$report"
    fi
    seconds=$(sed -n 's/^Trace time: \([0-9.]*\) s.*/\1/p' "$report")
    echo "Row: $pose reference - - - - - $(awk -v s="$seconds" 'BEGIN { printf "%.0f", s * 1000 }') -" >> "$rows"
    # The tracer's rows of what screen space could reach (on-screen, shown).
    grep '^Row:' "$report" >> "$rows" || true
    measured=$(measure --timing-runs "$runs" --picture "$output/$pose.png" | grep '^Row:')
    echo "$measured" >> "$rows"
    awk '{ print 0, $2, $3, $4, $5, $6, $7, $8 }' <<< "$measured" >> "$pattern_rows"
    for ((pattern = 1; pattern < patterns; ++pattern)); do
      echo "Pose $pose: random-offset pattern $pattern" >&2
      measure --timing-runs 1 --pattern "$pattern" |
        awk -v n="$pattern" '$1 == "Row:" { print n, $2, $3, $4, $5, $6, $7, $8 }' >> "$pattern_rows"
    done
  done
done

echo
echo "Ambient occlusion against the ray-traced reference ($size, $samples rays per pixel)"
awk '
  BEGIN {
    printf "%-12s %-9s %7s %9s %9s %9s %10s %11s %8s\n", "pose", "method", "SSIM", "MSE",
           "MSE/base", "band/int", "open floor", "time (ms)", "spread"
  }
  $1 == "Row:" {
    printf "%-12s %-9s %7s %9s %9s %9s %10s %11s %8s\n", $2, $3, $4, $5, $6, $7, $8, $9, $10
  }' "$rows"
if [ "$patterns" -gt 1 ]; then
  echo
  echo "The same over $patterns random-offset patterns: median (lowest to highest)"
  "$QX_ROOT/scripts/pattern-spread.awk" "$pattern_rows"
fi
echo
echo "Pictures: $output/<pose>.png (reference | low | high | high-orig | horizon | high-moving | baseline, error maps below)"

#!/usr/bin/env bash
# Runs scripts/ao-quality.sh small and fast (the figures of such a run mean
# little) and checks only that it produced them: every pose has a reference
# time, rows of what screen space could reach, and a row per method whose
# figures (time and spread included) are all finite numbers, and every pose
# has its picture. With two random-offset patterns, every pose also has its
# spread rows and its count of patterns.
# The quality goals are read by people from a full run.
#   check-quality-script.sh <folder of the built tools> <output folder>
set -euo pipefail
tools="$1"
output="$2"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
rm -rf "$output"
table=$(QX_AO_TOOLS="$tools" QX_AO_OUTPUT="$output" QX_AO_SIZE=96x72 QX_AO_SAMPLES=8 \
  QX_AO_TIMING_RUNS=1 QX_AO_PATTERNS=2 "$root/scripts/ao-quality.sh" 2>&1) || status=$?
echo "$table"
if [ "${status:-0}" -ne 0 ]; then
  echo "FAIL: scripts/ao-quality.sh exited with $status"
  exit 1
fi

number='^-?[0-9]+(\.[0-9]+)?$'
failures=0
# The demonstration's poses and the model files' (the script's defaults).
for pose in $(sed -n 's/^Pose = //p' "$root/Resources/OcclusionPoses.txt" "$root"/Resources/OcclusionPoses/*.txt); do
  for method in reference on-screen shown low high high-orig horizon baseline; do
    # The table's row, not the spread's after it.
    row=$(awk -v p="$pose" -v m="$method" '$1 == p && $2 == m { print; exit }' <<< "$table")
    if [ -z "$row" ]; then
      echo "FAIL: no row for $pose $method"
      failures=$((failures + 1))
      continue
    fi
    first=3
    last=9
    # The tracing has one time and no spread; what screen space could reach
    # has its SSIM and MSE (its band is undefined where it equals the
    # reference).
    [ "$method" = reference ] && first=8 && last=8
    [ "$method" = on-screen ] || [ "$method" = shown ] && last=4
    for field in $(awk -v f="$first" -v l="$last" '{ for (i = f; i <= l; ++i) print $i }' <<< "$row"); do
      if ! [[ "$field" =~ $number ]]; then
        echo "FAIL: $pose $method has '$field' where a finite figure belongs"
        failures=$((failures + 1))
      fi
    done
  done
  spread=$(awk -v p="$pose" '$1 == p && $2 == "high" && $3 ~ /^[0-9.]+$/ && $4 ~ /^\(/' <<< "$table")
  [ -n "$spread" ] || { echo "FAIL: no spread row for $pose high"; failures=$((failures + 1)); }
  grep -Eq "^$pose +SSIM [0-2] of 2  MSE [0-2] of 2" <<< "$table" ||
    { echo "FAIL: no count of patterns for $pose"; failures=$((failures + 1)); }
  for file in "$pose.png" "$pose-reference.png" "$pose-reference.raw"; do
    [ -s "$output/$file" ] || { echo "FAIL: $output/$file was not written"; failures=$((failures + 1)); }
  done
done
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# Measures the deferred pipeline on the device with qx_capture (1024 x 768
# unless QX_BENCH_SIZE says otherwise) against the engine as it was at
# commit e1ca823, built from a git worktree inside the build folder:
# - the demonstration's frame time in its three modes, old and new
#   captures alternating, QX_BENCH_ROUNDS rounds (3) of QX_BENCH_FRAMES
#   frames (40): the median of the rounds' medians and their spread. The
#   camera is still, as the demonstration's mostly is: the new high quality
#   fills its means over frames in the first 20 (three at half size, then
#   16 at full size) and then reuses them, so the new tool renders
#   QX_BENCH_UNTIMED frames (20) before the timed ones (--untimed), and its
#   figures are that steady frame's (timing the fill too put the median of
#   40 among the slowest of the steady frames). The old engine keeps
#   nothing from frame to frame. The new mode 2 is also measured with the
#   camera orbiting a degree a frame (--orbit 1), searching every frame at
#   half size, and on the frames that fill the full-size means: the 4th to
#   the 19th of a still camera, and the same after an orbit of 40 frames
#   stops (there the half-size means stand in for them, and they go
#   unblurred; the camera settles a frame after its last turn). The half-size
#   means start over when an object enters or leaves the view, and then
#   cannot stand in: this orbit's last 16 frames keep the same objects in
#   view;
# - each pass's share of the mode 1 and 2 frames from the GPU timestamps
#   (one more capture of each per round, again alternating);
# - the goal's ratios: new mode 2 / old mode 0, new mode 1 / old mode 0 and
#   the occlusion passes' share of the new mode 2 frame;
# - sixteen point lights as spheres against the same lights over the whole
#   screen, and eight directional lights in one batched pass against eight
#   single passes (new build only; QX_BENCH_LIGHTS=0 leaves them out).
# The frame times come from captures without --pass-times: timing a pass
# finishes it on the device, which keeps the software rasterizer from
# overlapping passes and makes the frame slower than it is.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
qx_require_packages
cd "$QX_ROOT"
qx_configure build
cmake --build build -j "$QX_JOBS" --target qx_capture > /dev/null

baseline_commit=e1ca823
baseline="$QX_ROOT/build/baseline-$baseline_commit"
if [ ! -e "$baseline/.git" ]; then
  git worktree add --detach "$baseline" "$baseline_commit" > /dev/null
fi
# Compiled with the same configuration as ours; ccache sees paths relative to
# that checkout, so its objects are shared with any other clone of the commit.
(
  export CCACHE_BASEDIR="$baseline"
  cmake -S "$baseline" -B "$baseline/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache > /dev/null
  cmake --build "$baseline/build" -j "$QX_JOBS" --target qx_capture > /dev/null
)

size="${QX_BENCH_SIZE:-1024x768}"
frames="${QX_BENCH_FRAMES:-40}"
untimed="${QX_BENCH_UNTIMED:-20}"
rounds="${QX_BENCH_ROUNDS:-3}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# capture <old|new> <name> <document> <mode> [options...]: each build reads
# its own resources, so the old frame is the old engine's whole.
capture() {
  local build="$1" name="$2" document="$3" mode="$4"
  shift 4
  local root="$QX_ROOT" tool="build/bin/tools/qx_capture"
  local timing=(--frames "$((frames + untimed))" --untimed "$untimed")
  if [ "$build" = old ]; then
    root="$baseline"
    timing=(--frames "$frames")
  fi
  qx_with_display "$root/$tool" --document "$root/$document" --mode "$mode" --size "$size" \
    "${timing[@]}" "$@" > "$out/$build-$name.txt"
}

# The median frame time of a capture.
frame_time() {
  sed -n 's/^Frame time: min [0-9.]* ms, median \([0-9.]*\) ms.*/\1/p' "$1"
}

# The GPU milliseconds of the passes named (summed) from a pass table; "sum"
# is the whole frame.
gpu() {  # gpu <file> <pass>[,<pass>...]
  awk -v passes="$2" 'BEGIN { n = split(passes, wanted, ",") }
    /^  [a-z]/ { for (i = 1; i <= n; ++i) {
      line = $0; sub(/^  /, "", line)
      if (index(line, wanted[i] " ") == 1) { rest = substr(line, length(wanted[i]) + 1); split(rest, f, " "); sum += f[1] } } }
    END { printf "%.3f", sum }' "$1"
}

# "median (min to max)" of the numbers on standard input.
spread() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "-"; exit }
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.1f ms (%.1f to %.1f)", m, v[1], v[NR] }'
}
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR) printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }'; }

# The passes of a table with their median GPU time over the rounds and
# their share of the median sum.
pass_shares() {  # pass_shares <old|new> <mode>
  cat "$out/$1-passes$2-"*.txt | awk '/^  [a-z]/ && $1 != "pass" {
      name = $0; sub(/^  /, "", name); sub(/ +[0-9.]+ ms.*/, "", name)
      rest = $0; sub(/^  [a-z ]+[a-z] +/, "", rest); split(rest, f, " ")
      times[name] = times[name] " " f[1]; if (!(name in order)) { order[name] = ++count; names[count] = name } }
    END { for (i = 1; i <= count; ++i) print names[i] "\t" times[names[i]] }' |
    while IFS=$'\t' read -r name times; do
      printf '%s\t%s\n' "$name" "$(tr ' ' '\n' <<< "$times" | grep . | median)"
    done |
    awk -F'\t' '{ name[NR] = $1; ms[NR] = $2; if ($1 == "sum") total = $2 }
      END { for (i = 1; i <= NR; ++i)
        printf "  %-20s %9.3f ms %6.1f%%\n", name[i], ms[i], (total > 0 ? 100 * ms[i] / total : 0) }'
}

for round in $(seq 1 "$rounds"); do
  for mode in 0 1 2; do
    for build in old new; do capture "$build" "mode$mode-$round" Resources/SSAO.txt "$mode"; done
  done
  capture new "orbit2-$round" Resources/SSAO.txt 2 --orbit 1
  # A later --frames and --untimed replace the capture's own.
  capture new "filling2-$round" Resources/SSAO.txt 2 --frames 19 --untimed 3
  capture new "stopping2-$round" Resources/SSAO.txt 2 --orbit 1 --orbit-frames 40 --frames 58 --untimed 43
  for mode in 1 2; do
    for build in old new; do
      capture "$build" "passes$mode-$round" Resources/SSAO.txt "$mode" --pass-times
    done
  done
  capture new "passesorbit-$round" Resources/SSAO.txt 2 --pass-times --orbit 1
done

echo "=== The demonstration at $size: frame time, median of $rounds rounds of $frames frames, the new build's after $untimed untimed ones (spread) ==="
grep -m1 "^GL_RENDERER" "$out/new-mode0-1.txt"
for mode in 0 1 2; do
  for build in old new; do
    printf 'mode %s %s: %s\n' "$mode" "$build" \
      "$(for f in "$out/$build-mode$mode-"*.txt; do frame_time "$f"; done | spread)"
  done
done
printf 'mode 2 new, camera orbiting: %s\n' \
  "$(for f in "$out/new-orbit2-"*.txt; do frame_time "$f"; done | spread)"
printf 'mode 2 new, filling the full-size means (frames 4 to 19 of a still camera): %s\n' \
  "$(for f in "$out/new-filling2-"*.txt; do frame_time "$f"; done | spread)"
printf 'mode 2 new, filling them after an orbit stops: %s\n' \
  "$(for f in "$out/new-stopping2-"*.txt; do frame_time "$f"; done | spread)"
echo
for mode in 1 2; do
  for build in old new; do
    echo "=== Pass times, mode $mode, $build (GPU, median of $rounds rounds) ==="
    pass_shares "$build" "$mode"
  done
done
echo "=== Pass times, mode 2, new, camera orbiting (GPU, median of $rounds rounds) ==="
pass_shares new orbit
echo

times_of() { for f in "$out/$1-mode$2-"*.txt; do frame_time "$f"; done | median; }
old0=$(times_of old 0)
new1=$(times_of new 1)
new2=$(times_of new 2)
orbit2=$(for f in "$out/new-orbit2-"*.txt; do frame_time "$f"; done | median)
# The occlusion's passes: whatever the frame names occlusion, blur or upsample.
occlusion_share() {  # occlusion_share <old|new> [orbit]
  for f in "$out/$1-passes${2:-2}-"*.txt; do
    ratio "$(gpu "$f" "occlusion,blur,upsample")" "$(gpu "$f" sum)"; echo
  done | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f (%.3f to %.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'
}
echo "=== Goals ==="
echo "new mode 2 / old mode 0:                     $(ratio "$new2" "$old0") (goal <= 1.0)"
echo "  orbiting camera:                           $(ratio "$orbit2" "$old0")"
echo "new mode 1 / old mode 0:                     $(ratio "$new1" "$old0") (goal <= 0.8)"
echo "occlusion passes' share of new mode 2 (GPU): $(occlusion_share new) (goal <= 0.25; old $(occlusion_share old))"
echo "  orbiting camera:                           $(occlusion_share new orbit)"

[ "${QX_BENCH_LIGHTS:-1}" = 0 ] && exit 0
capture new spheres bench/scenes/PointLights.txt 2 --resources Resources --point-lights spheres --pass-times
capture new screen bench/scenes/PointLights.txt 2 --resources Resources --point-lights screen --pass-times
capture new batched bench/scenes/DirectionalLights.txt 2 --resources Resources --directional-batch 8 --pass-times
capture new single bench/scenes/DirectionalLights.txt 2 --resources Resources --directional-batch 1 --pass-times
# The scene has no directional lights: its full-screen light pass holds the
# point lights large enough to join it.
spheres=$(gpu "$out/new-spheres.txt" "point lights,directional lights")
screen=$(gpu "$out/new-screen.txt" "point lights")
batched=$(gpu "$out/new-batched.txt" "directional lights")
single=$(gpu "$out/new-single.txt" "directional lights")
echo
echo "=== Lights (GPU medians, ms) ==="
echo "16 point lights as spheres (the largest joining one full-screen pass): $spheres, each over the screen: $screen"
echo "  ratio spheres / screen:                    $(ratio "$spheres" "$screen")"
echo "8 directional lights in one pass: $batched, in eight passes: $single"
echo "  ratio batched / single:                    $(ratio "$batched" "$single")"

#!/usr/bin/env bash
# Builds and starts the demonstration program. Without a display it runs the
# program under a private Xvfb for a few seconds, saves a screenshot of its
# window, closes it with Escape and says where the screenshot and log are.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
qx_require_packages
cd "$QX_ROOT"
qx_configure build
cmake --build build -j "$QX_JOBS" --target qx_demo

demo="$QX_ROOT/build/bin/demo/qx_demo"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$demo"
fi

screenshot="$QX_ROOT/build/screenshot.png"
seconds="${QX_RUN_SECONDS:-4}"
echo "No display: running the demonstration under Xvfb for $seconds seconds."
xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$QX_ROOT/scripts/capture-window.sh" "$demo" "$screenshot" "$seconds"
echo "Screenshot: $screenshot"
echo "Log:        $QX_ROOT/Resources/log.txt (written when the engine has something to report)"

#!/usr/bin/env bash
# Runs a program on the current X display, waits for its window, lets it run,
# saves the window as a PNG, closes it with Escape and exits with the
# program's exit code: capture-window.sh <program> <png> <seconds>
set -uo pipefail
program="$1"
png="$2"
seconds="$3"

"$program" &
pid=$!
window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "The program opened no window."
  kill "$pid" 2>/dev/null
  wait "$pid"
  exit 1
fi
sleep "$seconds"
import -window "$window" "$png"
xdotool windowfocus --sync "$window" key Escape
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "The program did not close on Escape."
  kill "$pid"
fi
wait "$pid"
code=$?
echo "The program exited with code $code."
exit $code

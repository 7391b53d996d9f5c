#!/usr/bin/env bash
# Builds the suite and starts the menu on the sample disk. Without a display the menu
# runs under Xvfb for a few seconds and a screenshot is saved to shot.png.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
"$top/scripts/build.sh" >/dev/null
disk="$build/disk"
if [ -n "${DISPLAY:-}" ]; then
  exec "$disk/Discora"
fi
display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$disk/Discora" &
menu=$!
sleep "${DEMO_SECONDS:-4}"
DISPLAY=$display import -window root "$top/shot.png"
# The menu ends in order on SIGTERM; should it not within a few seconds, it is killed.
kill $menu 2>/dev/null || true
for _ in $(seq 50); do kill -0 $menu 2>/dev/null || break; sleep 0.1; done
kill -KILL $menu 2>/dev/null || true
wait $menu 2>/dev/null || true
echo "No display: the menu ran under Xvfb; screenshot saved to $top/shot.png"

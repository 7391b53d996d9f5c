#!/usr/bin/env bash
# Instructions (callgrind) from the start of Discora on the start-up benchmark's disk to
# its first painted frame, per thread, beside the empty full-screen Qt window's. Unlike
# times, the counts do not depend on what else the machine runs, so they can steer
# work on a busy machine. Leaves the profiles in OUT_DIR for callgrind_annotate.
#   bench/count_startup.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
in_session_bus "$0" "$@"
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
out=${2:-$build/startup-profile}
command -v valgrind >/dev/null || { echo "valgrind missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'kill ${xvfb:-0} 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$out"
rm -f "$out"/callgrind.*

make_startup_disk "$work/disk" "$build"
start_xvfb

# profile NAME CMD...: dumps the counts once "painted yes" is in the state file.
profile() {
  local name=$1 state="$work/state" pid
  shift
  rm -f "$state"
  DISCORA_STATE_FILE="$state" SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --separate-threads=yes \
      --callgrind-out-file="$out/callgrind.$name" "$@" >/dev/null 2>&1 &
  pid=$!
  until grep -q 'painted yes' "$state" 2>/dev/null; do
    kill -0 $pid 2>/dev/null || { echo "$name ended early" >&2; return 1; }
    sleep 0.2
  done
  callgrind_control -d "$pid" >/dev/null 2>&1
  kill $pid; wait $pid 2>/dev/null || true
  # The dump taken at first paint: callgrind.NAME.1-01 (main thread), .1-02...
  local total=0 f n
  for f in "$out/callgrind.$name".1-*; do
    n=$(grep -m1 '^summary:' "$f" | awk '{print $2}')
    printf '%-10s thread %s: %15d instructions\n' "$name" "${f##*-}" "$n"
    total=$((total + n))
  done
  printf '%-10s all threads: %14d instructions\n' "$name" "$total"
}

profile menu "$work/disk/Discora"
profile empty "$build/bench/bench_emptywindow"

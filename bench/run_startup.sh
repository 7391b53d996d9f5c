#!/usr/bin/env bash
# Start-up of Discora to its first painted frame with 128 outlined items, bullets and a
# 1920x1080 JPEG background, against an empty full-screen Qt window started the same
# way, in the same run under Xvfb. Prints the medians and their ratio. Then the cost of
# file names written in another letter case (a disk authored on Windows): 128 items with
# a bullet each, named as the files are against named in upper case with "\". Last, the
# menu with the disk's bundled runtime against the machine's libraries.
#   bench/run_startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
in_session_bus "$0" "$@"
load_at_start
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
runs=${2:-15}
work=$(mktemp -d)
trap 'kill ${xvfb:-0} 2>/dev/null || true; rm -rf "$work"' EXIT

make_startup_disk "$work/disk" "$build"

# Two disks that differ only in how the menu file spells the names of the files.
for variant in exact wincase; do
  d="$work/$variant"
  mkdir -p "$d/bullets"
  cp "$build/bin/Discora" "$work/disk/back.jpg" "$d/"
  for k in $(seq 128); do cp "$work/disk/bullet.bmp" "$d/bullets/b$k.bmp"; done
  sed -n '1,/^\[images\]/p' "$work/disk/Discora.ini" | sed '$d' > "$d/Discora.ini"
  sed -n '/^\[captions\]/,$p' "$work/disk/Discora.ini" >> "$d/Discora.ini"
  {
    printf '[images]\n'
    if [ "$variant" = exact ]; then
      printf 'Background image=back.jpg\nDefault bullet=bullets/b1.bmp\n'
      for k in $(seq 128); do printf 'Item%d=bullets/b%d.bmp\n' "$k" "$k"; done
    else
      printf 'Background image=BACK.JPG\nDefault bullet=BULLETS\\B1.BMP\n'
      for k in $(seq 128); do printf 'Item%d=Bullets\\B%d.BMP\n' "$k" "$k"; done
    fi
  } >> "$d/Discora.ini"
done

start_xvfb

# time_to_paint CMD: microseconds from start to "painted yes" in the state file. The
# timer waits on inotify: a shell loop polling the file would take a core of its own.
time_to_paint() {
  SDL_AUDIODRIVER=dummy "$build/bench/bench_timetopaint" "$@" 2>/dev/null
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# paired A B: runs the two programs by turns, $runs times each, and sets pa and pb to
# their medians, so load that comes and goes stretches both alike.
paired() {
  local a=() b=()
  for _ in $(seq "$runs"); do
    a+=("$(time_to_paint "$1")")
    b+=("$(time_to_paint "$2")")
  done
  pa=$(printf '%s\n' "${a[@]}" | median)
  pb=$(printf '%s\n' "${b[@]}" | median)
}

# Start-up must not notice the file names' letter case.
paired "$work/exact/Discora" "$work/wincase/Discora"; x=$pa; c=$pb
paired "$work/disk/Discora" "$build/bench/bench_emptywindow"; m=$pa; e=$pb
echo "Discora, 128 outlined items + bullets + 1920x1080 JPEG: median ${m} us to first frame"
echo "empty Qt full-screen window:                            median ${e} us to first frame"
awk -v m="$m" -v e="$e" 'BEGIN { printf "ratio: %.2f\n", m / e }'
echo "128 items with own bullets, names as on disk:            median ${x} us to first frame"
echo "the same, names in other letter case with backslashes:   median ${c} us to first frame"
awk -v c="$c" -v x="$x" 'BEGIN { printf "ratio (other case / as on disk): %.2f\n", c / x }'

# The disk as users get it: the same menu with the disk's own runtime beside it, against
# the machine's libraries (the benchmark disk above has none beside it).
if [ -d "$build/disk/runtime" ]; then
  cp -r "$work/disk" "$work/bundled"
  cp -r "$build/disk/runtime" "$work/bundled/"
  paired "$work/bundled/Discora" "$work/disk/Discora"; b=$pa; s=$pb
  echo "the same menu with the disk's runtime:                  median ${b} us to first frame"
  echo "the same menu with the machine's libraries:             median ${s} us to first frame"
  awk -v b="$b" -v s="$s" 'BEGIN { printf "ratio (disk runtime / machine libraries): %.2f\n", b / s }'
fi
machine_load

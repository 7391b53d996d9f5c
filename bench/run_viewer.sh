#!/usr/bin/env bash
# Glimpo against feh and djpeg on a 24-megapixel JPEG, under its own Xvfb at 1920x1080;
# then one run on a 200-megapixel JPEG for its peak memory (NO_LARGE=1 skips it).
# Usage: bench/run_viewer.sh [rounds]   (BUILD_DIR defaults to build/)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
in_session_bus "$0" "$@"
load_at_start
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
rounds=${1:-5}
cmake --build "$build" --target bench_viewer Glimpo >/dev/null

data="$build/bench-data"
pic="$data/viewer-24mp.jpg"
mkdir -p "$data"
if [ ! -s "$pic" ]; then
    # Photo-like content at a photo's size and quality; no black pixels, so the
    # benchmark can tell the picture from the empty screen.
    convert -seed 7 -size 1500x1000 plasma:fractal -resize '6000x4000!' -attenuate 0.4 \
        +noise Gaussian +level 25%,100% -quality 90 "$pic"
fi

large=""
if [ -z "${NO_LARGE:-}" ]; then
    large="$data/viewer-200mp.jpg"
    [ -s "$large" ] || "$build/bench/bench_viewer" --make "$large" 17320 11548
fi

trap 'kill ${xvfb:-0} 2>/dev/null || true' EXIT
# A black root window: the benchmark tells the picture from the empty screen.
start_xvfb -br

"$build/bench/bench_viewer" "$pic" "$build/bin/Glimpo" "$rounds" $large
machine_load

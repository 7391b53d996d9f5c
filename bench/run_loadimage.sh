#!/bin/bash
# LoadImageFile on a 24-megapixel JPEG beside libjpeg-turbo's own decoders, same run:
# djpeg to /dev/null (best of ROUNDS) and a plain in-process decode; then the
# loader's peak memory per pixel. Usage: bench/run_loadimage.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
load_at_start
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
rounds=${2:-5}
bench=$build/bench/bench_loadimage
[ -x "$bench" ] || { echo "build bench_loadimage first" >&2; exit 1; }
command -v djpeg >/dev/null || { echo "djpeg missing (libjpeg-turbo-progs)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
photo=$work/photo24mp.jpg
# Noise over a gradient: photo-like entropy, so decoding is not trivially cheap.
convert -size 6000x4000 gradient:'#d08040'-'#2050a0' -attenuate 0.6 +noise Gaussian \
        -sampling-factor 2x2 -quality 90 "$photo"
echo "file: 6000x4000, $(stat -c %s "$photo") bytes, 4:2:0, quality 90"

tiny=$work/tiny.jpg
convert -size 8x8 xc:gray "$tiny"

now() { date +%s%N; }
# best_pair FILE: best times, in ns, of djpeg and of the loader's process on FILE,
# alternating the two so that both see the same cache and load conditions.
best_pair() {
    local d=0 l=0 t start end
    for i in $(seq "$rounds"); do
        start=$(now); djpeg -dct int -outfile /dev/null "$1"; end=$(now)
        t=$((end - start)); { [ "$d" -eq 0 ] || [ "$t" -lt "$d" ]; } && d=$t
        start=$(now); "$bench" --load "$1"; end=$(now)
        t=$((end - start)); { [ "$l" -eq 0 ] || [ "$t" -lt "$l" ]; } && l=$t
    done
    echo "$d $l"
}
read -r d l < <(best_pair "$photo")
# Starting a Qt program costs more than starting djpeg; an 8x8 picture measures it.
read -r d0 l0 < <(best_pair "$tiny")
awk -v d="$d" -v l="$l" -v d0="$d0" -v l0="$l0" -v n="$rounds" 'BEGIN {
    printf "best of %d processes: djpeg %.3f s, LoadImageFile %.3f s, ratio %.3f\n", n, d / 1e9, l / 1e9, l / d
    printf "start-up (8x8 picture): djpeg %.3f s, loader %.3f s\n", d0 / 1e9, l0 / 1e9
    printf "without start-up: djpeg %.3f s, LoadImageFile %.3f s, ratio %.3f\n", (d - d0) / 1e9, (l - l0) / 1e9, (l - l0) / (d - d0) }'
echo "in one process:"
"$bench" "$photo" "$rounds"
echo "memory:"
"$bench" --memory "$photo"
machine_load

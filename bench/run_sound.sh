#!/usr/bin/env bash
# The UI thread's cost of one background-sound loop round (close, open, play) for a wave
# and a MIDI file: our device against bare SDL_mixer keeping its output open, in the same
# run. Prints the medians and their ratios.
#   bench/run_sound.sh [BUILD_DIR] [RUNS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
load_at_start
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$build/bench/bench_sound" "${2:-9}" 2> >(grep -v '^fluidsynth' >&2)
machine_load

#!/usr/bin/env bash
# The installer's copier against "cp -r" on the same tree in the same run.
# Usage: bench/run_copy.sh [build dir] [rounds]; the tree lives under the build dir.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
load_at_start
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
rounds=${2:-5}
cmake --build "$build" --target bench_copy >/dev/null
work="$build/bench-copy-tree.$$"
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$build/bench/bench_copy" "$work" "$rounds"
machine_load

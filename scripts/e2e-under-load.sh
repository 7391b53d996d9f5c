#!/usr/bin/env bash
# Every end-to-end run, ROUNDS times in a row, while busy loops keep every core full:
# the machine CI shares is rarely quiet, and a run that only passes on a quiet one is
# a run that fails some day. Run after scripts/build.sh.
#   scripts/e2e-under-load.sh [ROUNDS] [BUSY_LOOPS]   (defaults: 3 rounds, 2 loops a core)
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
rounds=${1:-3}
loops=${2:-$(( 2 * $(nproc) ))}
busy=()
trap 'kill "${busy[@]}" 2>/dev/null' EXIT
for _ in $(seq "$loops"); do
  ( while :; do :; done ) &
  busy+=($!)
done
failed=0
for r in $(seq "$rounds"); do
  echo "== round $r of $rounds, $loops busy loops, load $(cut -d' ' -f1 /proc/loadavg)"
  if (cd "$build" && ctest -R '^e2e_' --output-on-failure); then
    echo "== round $r passed"
  else
    echo "== round $r FAILED"
    failed=1
  fi
done
exit $failed

#!/usr/bin/env bash
# Runs every fuzz target (or those named) for SECONDS each, starting from its seeds in
# fuzz/corpus/<target>. New inputs go to build-asan/fuzz-corpus/<target>; a crash,
# hang or leak is saved to build-asan/fuzz-findings/ and fails the script.
#   scripts/fuzz.sh [SECONDS] [TARGET...]       default 180 seconds, every target
# FUZZ_SEED fixes the fuzzer's random seed (the CI smoke run uses one).
set -euo pipefail
source "$(dirname "$0")/../fuzz/asan-env.sh"
seconds=${1:-180}
shift || true
configure_asan_build
cmake --build "$asan_build" -j"$(nproc)" --target fuzz_all

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for bin in "$asan_build"/fuzz/fuzz_*; do
    [ -f "$bin" ] && [ -x "$bin" ] && targets+=("$(basename "$bin")")
  done
fi

findings=$asan_build/fuzz-findings
mkdir -p "$findings"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
status=0
summary=()
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  seeds=$top/fuzz/corpus/$name
  work=$asan_build/fuzz-corpus/$name
  mkdir -p "$work"
  args=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 -max_len=65536
        -print_final_stats=1 -artifact_prefix="$findings/$name-")
  [ -n "${FUZZ_SEED:-}" ] && args+=(-seed="$FUZZ_SEED")
  [ -f "$top/fuzz/dict/$name.dict" ] && args+=(-dict="$top/fuzz/dict/$name.dict")
  log=$asan_build/fuzz-$name.log
  start=$(date +%s)
  if "$asan_build/fuzz/$target" "${args[@]}" "$work" "$seeds" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    status=1
    tail -n 40 "$log" >&2
  fi
  took=$(( $(date +%s) - start ))
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  summary+=("$(printf '%-24s %10s execs %6ss  %s' "$target" "${execs:-?}" "$took" "$result")")
done
printf '%s\n' "${summary[@]}"
exit $status

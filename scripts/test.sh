#!/usr/bin/env bash
# Builds the suite and runs every test; then the unit tests again under ASan and
# UBSan, and every fuzz target briefly from its seeds (SUITE_QUICK=1 skips both).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
"$top/scripts/build.sh"
cd "$build"
ctest --output-on-failure -j"$(nproc)"
if [ "${SUITE_QUICK:-0}" != 1 ]; then
  "$top/scripts/sanitize.sh"
  FUZZ_SEED=1 "$top/scripts/fuzz.sh" "${FUZZ_SMOKE_SECONDS:-5}"
fi

#!/usr/bin/env bash
# Builds the suite and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
"$top/scripts/build.sh"
cd "$build"
ctest --output-on-failure -j"$(nproc)"

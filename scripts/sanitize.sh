#!/usr/bin/env bash
# Builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer (clang, into
# build-asan or $ASAN_BUILD_DIR) and runs every unit test there. The end-to-end runs
# stay out: they start the real programs under Xvfb and are covered by the normal run.
set -euo pipefail
source "$(dirname "$0")/../fuzz/asan-env.sh"
configure_asan_build
cmake --build "$asan_build" -j"$(nproc)"
cd "$asan_build"
ctest --output-on-failure -j"$(nproc)" -E '^e2e_'

# Sourced by the sanitizer and fuzz scripts: one clang build tree serves both, with
# ASan, UBSan and the fuzzer's coverage hooks in every layer. A Debug build keeps Qt's
# own range assertions (Q_ASSERT in its inline containers) switched on.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
asan_build=${ASAN_BUILD_DIR:-$top/build-asan}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/fuzz/lsan.supp:print_suppressions=0}

configure_asan_build() {
  "$top/scripts/setup.sh"
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  CC=clang CXX=clang++ cmake -S "$top" -B "$asan_build" -G Ninja "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" \
    -DSUITE_SANITIZE=ON -DSUITE_FUZZ=ON "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link" >/dev/null
}

#!/usr/bin/env bash
# Loading a long text into the text window's document: our rich-text reader against Qt's
# HTML import of the same content, our plain-text path against Qt's setPlainText, in the
# same run. Prints the medians and their ratios.
#   bench/run_richtext.sh [BUILD_DIR] [PARAGRAPHS] [RUNS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
load_at_start
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.qpa.*=false' "$build/bench/bench_richtext" "${2:-4000}" "${3:-9}"
machine_load

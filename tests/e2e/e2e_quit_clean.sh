#!/usr/bin/env bash
# The menu's way out leaves Qt nothing to complain about: told to end by SIGTERM while
# its background sound plays (as the demo ends it), it runs with every Qt warning
# made fatal, so a timer or object touched after the application is gone, or from a
# thread that is not Qt's, turns the orderly exit into an abort.
source "$(dirname "$0")/lib.sh"
start_x 1280x800
copy_disk
cd "$DISK"
# Without it Qt warns at start-up, which would end the run before it began.
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

for sig in TERM INT; do
  rm -f "$E2E_STATE"
  QT_FATAL_WARNINGS=1 DISCORA_STATE_FILE="$E2E_STATE" start_watched discora "$DISK/Discora"
  wait_window 'Discora sample disk' 15 "$WATCHED" >/dev/null || fail "no menu window"
  wait_state 'sound on playing' || fail "the menu's sound did not start"
  kill -s "$sig" "$WATCHED"
  wait_exit "$WATCHED" 5 || fail "Discora still runs 5 s after SIG$sig"
  ended=$(how_ended discora)
  [ "$ended" = "exit $(( 128 + $(kill -l "$sig") ))" ] ||
    fail "Discora did not end cleanly on SIG$sig ($ended): $(cat "$E2E_TMP/discora.err")"
  ! grep -q 'QObject::\|QTimer\|QThread' "$E2E_TMP/discora.err" ||
    fail "Discora warned on its way out: $(cat "$E2E_TMP/discora.err")"
  pass "Discora with its sound playing ends on SIG$sig without a Qt warning"
done

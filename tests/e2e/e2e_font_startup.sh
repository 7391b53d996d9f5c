#!/usr/bin/env bash
# The menu sets fontconfig up on a worker from the top of main() while Qt starts; its
# main thread registers the runtime's fonts and the disk's own font file. Those calls
# must wait for the worker's configuration, however long it takes: with the worker
# slowed down, any call into fontconfig's configuration that the main thread makes
# before the worker is done is noted, and the run fails on it.
source "$(dirname "$0")/lib.sh"
preload="$SUITE_BUILD_DIR/tests/fontconfig_order.so"
[ -f "$preload" ] || fail "the fontconfig watcher was not built ($preload)"
start_x 1280x800
# The disk with its runtime, whose fonts the menu registers at start-up, and the sample
# menu, which names a font file of its own.
copy_disk
[ -n "$(ls "$DISK"/runtime/fonts/*.ttf 2>/dev/null)" ] || fail "the disk's runtime has no fonts"
grep -qi '^Title font file=' "$DISK/Discora.ini" || fail "the sample menu names no font file"

for delay in 300 30; do
  log="$E2E_TMP/fontconfig-$delay.log"
  rm -f "$log"
  ( cd "$DISK" && FONTCONFIG_ORDER_LOG="$log" FONTCONFIG_ORDER_DELAY_MS=$delay LD_PRELOAD="$preload" \
      start_menu "$DISK/Discora" && echo "$MENU" > "$E2E_TMP/menu.pid" )
  MENU=$(cat "$E2E_TMP/menu.pid")
  E2E_PIDS+=("$MENU")
  wait_state 'painted yes' 20 || fail "the menu did not show its first frame"
  kill "$MENU"
  wait_exit "$MENU" 5 || fail "the menu did not end"
  grep -q '^first FcInit on a worker$' "$log" || fail "fontconfig was not set up on the worker: $(cat "$log")"
  grep -q '^configured$' "$log" || fail "the worker never finished: $(cat "$log")"
  if grep -q '^early' "$log"; then
    fail "the main thread used fontconfig before the worker had set it up ($delay ms): $(grep '^early' "$log" | sort | uniq -c | tr '\n' ';')"
  fi
  pass "with fontconfig's set-up taking $delay ms more, the main thread waits for it"
done

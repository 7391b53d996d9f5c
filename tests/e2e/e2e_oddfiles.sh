#!/usr/bin/env bash
# Named pipes where a disk names files: as a text item's file and as the background
# music. Discora --check reports them and ends; the menu shows its error box for each
# at once and carries on, where opening them would have stopped it for good.
source "$(dirname "$0")/lib.sh"
start_x 1280x800
fixture_disk
title="Discora test disk"
rm -f "$DISK/docs/readme.txt" "$DISK/sound/loop.wav"
mkfifo "$DISK/docs/readme.txt" "$DISK/sound/loop.wav"

# A hang shows as the timeout's status, not as a run that never ends.
status=0
out=$(timeout 30 "$DISK/Discora" --check "$DISK") || status=$?
[ "$status" != 124 ] || fail "Discora --check waited on a named pipe"
[ "$status" = 1 ] || fail "Discora --check ended with $status: $out"
grep -q -F 'text file "docs\readme.txt" is a pipe, a device or a socket' <<< "$out" ||
  fail "--check does not report the text item's pipe: $out"
grep -q -F 'sound "sound\loop.wav" is a pipe, a device or a socket' <<< "$out" ||
  fail "--check does not report the music's pipe: $out"
pass "--check reports both pipes and ends"

start_menu "$DISK/Discora"
menu=$MENU
wait_state 'painted yes' || fail "the menu did not paint"
# The music is refused with its box as soon as the menu is active.
box=$(wait_window Error 15 "$menu") || fail "no error box for the music's pipe"
wait_focus "$box" || fail "the error box did not take the focus"
key Return
wait_gone Error || fail "the error box did not close"
wait_state 'sound on stopped' 5 || fail "the sound is said to play"
pass "the music's pipe shows the error box and the menu goes on"

click_label "Read me"
box=$(wait_window Error 15 "$menu") || fail "no error box for the text item's pipe"
no_window=$(window_id readme || true)
[ -z "$no_window" ] || fail "the text window opened on a pipe"
wait_focus "$box" || fail "the error box did not take the focus"
key Return
wait_gone Error || fail "the error box did not close"
pass "the text item's pipe shows the error box"

click_label "Exit"
wait_exit "$menu" 5 || fail "the menu no longer answers"
pass "the menu still answers"

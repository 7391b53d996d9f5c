#!/usr/bin/env bash
# The colour tool with an XEmbed tray host: a colour typed at start replaces the one
# shown (the colour panel shows it), closing the window hides it to the tray and the
# program goes on, a double click on the icon brings it back with the focus in the hex
# field, and Exit from the icon's menu ends the program.
source "$(dirname "$0")/lib.sh"
start_x 1024x768
trayer --edge top --align right --widthtype pixel --width 64 --height 24 >/dev/null 2>&1 &
E2E_PIDS+=($!)
wait_window panel 10 >/dev/null || fail "the tray did not come up"
wait_settled empty-tray 1024x30+0+0 || fail "the tray was not painted"
start_watched tintora "$SUITE_BUILD_DIR/bin/Tintora"
tool=$WATCHED
win=$(wait_window Tintora 10 "$tool") || fail "no Tintora window"

# Nothing is clicked or selected first: the hex field has the focus, all selected.
tintora_takes "$win" ff8000 || fail "a colour typed at start did not replace the old one"
shot "$SUITE_BUILD_DIR/e2e-tintora.png"
pass "a colour typed at start is converted"

# Where the icon is: what changed in the tray since it was empty.
icon=$(find_icon "$E2E_TMP/empty-tray.png" 1024x30+0+0 64) || fail "the icon was not found in the tray"
read -r ix iy <<< "$icon"

"$SUITE_BUILD_DIR/tests/xclose" "$win"
wait_gone Tintora 5 || fail "closing did not hide the window"
kill -0 "$tool" || fail "closing the window ended the program"
pass "closing hides the window to the tray and the program goes on"

win=$(double_click_icon "$ix" "$iy") || fail "a double click on the icon did not bring the window back"
tintora_takes "$win" 0000ff || fail "after the double click the focus was not in the hex field, all selected"
pass "a double click on the icon shows the window with the focus in the hex field"

below=$(below_tray "$ix" 1024 30)
grab below-tray "$below"
xdotool mousemove "$ix" "$iy" click 3
wait_changed below-tray "$below" || fail "the icon's menu did not open"
key Up
key Return
wait_exit "$tool" 5 || fail "Exit from the icon's menu did not end the program"
[ "$(how_ended tintora)" = "exit 0" ] || fail "Tintora ended with $(how_ended tintora)"
pass "Exit from the icon's menu ends the program"

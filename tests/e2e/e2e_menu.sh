#!/usr/bin/env bash
# The menu as a person uses it: it shows its items, a picture opens in Glimpo and
# Escape comes back, an album opens and closes, a text item opens the text window,
# the sound switch stops and restarts the music, and a missing program is reported.
source "$(dirname "$0")/lib.sh"
start_x 1280x800
# Its item "A program that is missing" points at a program that is not there.
fixture_disk
title="Discora test disk"

cd /tmp   # started from elsewhere, the menu still finds its file beside itself
start_menu "$DISK/Discora"
menu=$MENU
wait_state 'painted yes' || fail "the menu did not paint"
wait_window "$title" >/dev/null || fail "no menu window"
for caption in "Picture album" "Read me" "Guide (rich text)" "Sunset (full screen)" "Install on this computer" "Exit"; do
  grep -q -F " $caption" "$E2E_STATE" || fail "item '$caption' is not shown"
done
read -r _ _ _ ww wh _ < <(grep '^window' "$E2E_STATE")
[ "$ww" = 1280 ] && [ "$wh" = 800 ] || fail "the menu does not cover the screen (${ww}x${wh})"
wait_state 'sound on playing' || fail "the background sound did not start"
shot "$SUITE_BUILD_DIR/e2e-menu.png"
pass "menu shows its items and plays its sound"

# A picture item goes to the player, Glimpo; Escape returns.
click_label "Sunset (full screen)"
viewer=$(wait_window Glimpo) || fail "Glimpo did not open the picture"
wait_state 'sound on stopped' 5 || fail "the sound did not stop for the player"
wait_pixel_not 640 400 000000 || fail "Glimpo shows no picture"
wait_focus "$viewer" || fail "Glimpo did not take the focus"
key Escape
wait_gone Glimpo || fail "Escape did not close Glimpo"
pass "picture item opens Glimpo and Escape returns"

# The album opens full screen; Escape closes it.
click_label "Picture album"
album=$(wait_window 'Pictures ') || fail "the album did not open"
wait_state 'window 0 0 1280 800 Pictures' || fail "the album did not lay itself out"
shot "$SUITE_BUILD_DIR/e2e-album.png"
grep -q -F ' Sunset' "$E2E_STATE" || fail "the album shows no items"
wait_focus "$album" || fail "the album did not take the focus"
key Escape
wait_gone 'Pictures ' || fail "Escape did not close the album"
pass "album opens and Escape closes it"

# A text item opens the text window.
wait_state "window 0 0 1280 800 $title" || fail "the menu did not come back"
click_label "Read me"
text=$(wait_window readme) || fail "the text window did not open"
shot "$SUITE_BUILD_DIR/e2e-text.png"
wait_focus "$text" || fail "the text window did not take the focus"
key Escape
wait_gone readme || fail "Escape did not close the text window"
pass "text item opens the text window"

# The sound switch: off, then on again.
read -r _ _ x y w h < <(grep '^picture sound' "$E2E_STATE") || fail "no sound switch"
click_at $(( x + w / 2 )) $(( y + h / 2 ))
wait_state 'sound off stopped' 5 || fail "the switch did not stop the sound"
read -r _ _ x y w h < <(grep '^picture nosound' "$E2E_STATE") || fail "no crossed-out loudspeaker"
# A second click, not the second half of a double click: moving the pointer further
# than the double-click distance between the two clicks makes them single ones.
xdotool mousemove 5 400
click_at $(( x + w / 2 )) $(( y + h / 2 ))
wait_state 'sound on playing' 5 || fail "the switch did not restart the sound"
pass "sound switch stops and restarts playback"

# A program that is missing is reported, and the menu carries on.
click_label "A program that is missing"
box=$(wait_window Error) || fail "no error box for a missing program"
# The key goes where the focus is: to the box only once it has it.
wait_focus "$box" || fail "the error box did not take the focus"
key Return
wait_gone Error || fail "the error box did not close"
kill -0 "$menu" || fail "the menu ended after the error"
pass "missing program shows the error box"

# The exit item ends the program.
click_label "Exit"
wait_exit "$menu" 5 || fail "the exit item did not end the menu"
pass "exit item ends the menu"

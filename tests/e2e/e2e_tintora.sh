#!/usr/bin/env bash
# The colour tool with a tray host: a typed hex value is converted (the colour panel
# shows it), closing the window hides it to the tray, and the program goes on.
source "$(dirname "$0")/lib.sh"
start_x 1024x768
trayer --edge top --align right --widthtype pixel --width 64 --height 24 >/dev/null 2>&1 &
E2E_PIDS+=($!)
sleep 1
"$SUITE_BUILD_DIR/bin/Tintora" 2>"$E2E_TMP/tintora.err" &
tool=$!
E2E_PIDS+=("$tool")
win=$(wait_window Tintora) || fail "no Tintora window"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$win")"
# Without a window manager nothing gives the window the keyboard: click into the hex
# field, select what it holds and type a colour over it.
click_at $(( X + 194 )) $(( Y + 25 ))
key ctrl+a
xdotool type --delay 30 ff8000
key Return
sleep 0.5
shot "$SUITE_BUILD_DIR/e2e-tintora.png"
colour=$(pixel $(( X + 45 )) $(( Y + 25 )))
[ "${colour,,}" = "ff8000" ] || fail "the colour panel shows #$colour, not #ff8000"
pass "typed hex value is converted"

"$SUITE_BUILD_DIR/tests/xclose" "$win"
wait_gone Tintora 5 || fail "closing did not hide the window"
sleep 0.5
kill -0 "$tool" || fail "closing the window ended the program"
pass "closing hides the window to the tray and the program goes on"

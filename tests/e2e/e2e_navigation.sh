#!/usr/bin/env bash
# The menu without a mouse: the arrow keys light the items one at a time in the
# hover colour, Enter opens what is lit, the album is walked the same way and left
# with Escape, the mouse takes over and the keys go on from it, and Enter on Exit
# ends the menu.
source "$(dirname "$0")/lib.sh"
start_x 1280x800
fixture_disk
title="Discora test disk"
hover=FFCC1D        # "Items font hover color" of the sample disk
exit_hover=FFFFFF   # "Special items font hover color"
album_hover=FF9A3C  # album 1's "Items font hover color"

cd /tmp
start_menu "$DISK/Discora"
menu=$MENU
wait_state 'painted yes' || fail "the menu did not paint"
wait_window "$title" >/dev/null || fail "no menu window"
# Park the pointer on the bare background, away from every label: whatever it lit
# where the server started it goes dark.
xdotool mousemove 5 400
wait_dark "Picture album" $hover || fail "an item is lit before any key"
pass "nothing is lit until the first key"

key Down
wait_lit "Picture album" $hover || fail "Down did not light the first item"
key Down
wait_lit "Read me" $hover || fail "Down did not move to the second item"
wait_dark "Picture album" $hover || fail "the first item stayed lit"
key Up
wait_lit "Picture album" $hover || fail "Up did not go back"
shot "$SUITE_BUILD_DIR/e2e-navigation.png"
pass "Up and Down move one highlight in the hover colour"

# Enter opens the album; it is walked by keys as well and left with Escape.
key Return
wait_window 'Pictures ' >/dev/null || fail "Enter did not open the album"
wait_state 'window 0 0 1280 800 Pictures' || fail "the album did not lay itself out"
key Down
wait_lit "Sunset" $album_hover || fail "Down did not light the album's first item"
key Escape
wait_gone 'Pictures ' || fail "Escape did not close the album"
wait_state "window 0 0 1280 800 $title" || fail "the menu did not come back"
pass "Enter opens the album, keys walk it, Escape leaves it"

# The mouse takes over; the keys continue from where it is, passing the caption-only row.
read -r x y w h < <(label_box "Guide (rich text)")
xdotool mousemove $(( x + w / 2 )) $(( y + h / 2 ))
wait_lit "Guide (rich text)" $hover || fail "the mouse did not light the item under it"
wait_dark "Picture album" $hover || fail "two items lit at once"
xdotool mousemove 5 400
wait_dark "Guide (rich text)" $hover || fail "the background did not clear the highlight"
key Down
wait_lit "Sunset (full screen)" $hover || fail "the keys did not continue from the mouse's item"
pass "the mouse takes over and the keys continue from it"

# End goes to Exit, in the special hover colour; Enter there ends the menu.
key End
wait_lit "Exit" $exit_hover || fail "End did not light Exit"
key Return
wait_exit "$menu" 5 || fail "Enter on Exit did not end the menu"
pass "End and Enter on Exit end the menu"

# A disk that turns it off: the keys do nothing.
fixture_disk keys-off
start_menu "$DISK/Discora" "$E2E_TMP/menu2.err"
menu=$MENU
wait_state 'painted yes' || fail "the menu did not paint again"
wait_window "$title" >/dev/null || fail "no menu window"
xdotool mousemove 5 400
read -r _ _ x y w h < <(grep '^picture sound' "$E2E_STATE") || fail "no sound switch"
grab switch "${w}x${h}+${x}+${y}"
key Down
# The switch's click comes after the key: once its new picture is painted, whatever
# the key lit would be painted too. The pointer rests on the switch, not on a label.
xdotool mousemove $(( x + w / 2 )) $(( y + h / 2 )) click 1
wait_state 'sound off stopped' 5 || fail "the switch did not stop the sound"
wait_changed switch "${w}x${h}+${x}+${y}" || fail "the switch was not painted crossed out"
lit "Picture album" $hover && fail "Keyboard navigation=0 still lets the keys move"
kill "$menu"
pass "Keyboard navigation=0 turns the keys off"

#!/usr/bin/env bash
# The menu without a mouse: the arrow keys light the items one at a time in the
# hover colour, Enter opens what is lit, the album is walked the same way and left
# with Escape, the mouse takes over and the keys go on from it, and Enter on Exit
# ends the menu.
source "$(dirname "$0")/lib.sh"
start_x 1280x800
copy_disk
state="$E2E_TMP/state"

wait_state() { # PATTERN [SECONDS]
  for _ in $(seq $(( ${2:-15} * 10 ))); do grep -q -- "$1" "$state" 2>/dev/null && return 0; sleep 0.1; done
  echo "--- state:"; cat "$state" 2>/dev/null || true; return 1
}
# label_box CAPTION: "x y w h" of the visible label with this caption.
label_box() {
  local line
  line=$(grep '^label' "$state" | grep -F -- " $1" | head -n1) || fail "no label '$1'"
  read -r _ _ x y w h _ <<< "$line"
  echo "$x $y $w $h"
}
# lit CAPTION COLOUR: the label shows pixels of exactly this colour (rrggbb).
lit() {
  local x y w h
  read -r x y w h < <(label_box "$1")
  local pixels
  pixels=$(import -window root -crop "${w}x${h}+${x}+${y}" -depth 8 txt:- 2>/dev/null) || return 1
  grep -qi "#$2" <<< "$pixels"
}
# wait_lit CAPTION COLOUR: the label lights up within a few seconds.
wait_lit() {
  for _ in $(seq 30); do lit "$1" "$2" && return 0; sleep 0.1; done
  return 1
}
# wait_dark CAPTION COLOUR
wait_dark() {
  for _ in $(seq 30); do lit "$1" "$2" || return 0; sleep 0.1; done
  return 1
}
hover=FFCC1D        # "Items font hover color" of the sample disk
exit_hover=FFFFFF   # "Special items font hover color"
album_hover=FF9A3C  # album 1's "Items font hover color"

cd /tmp
DISCORA_STATE_FILE="$state" "$DISK/Discora" 2>"$E2E_TMP/menu.err" &
menu=$!
E2E_PIDS+=("$menu")
wait_state 'painted yes' || fail "the menu did not paint"
wid=$(wait_window 'Discora sample disk') || fail "no menu window"
# Park the pointer on the bare background, away from every label.
xdotool mousemove 5 400
sleep 0.3
lit "Picture album" $hover && fail "an item is lit before any key"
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
wait_state 'window 0 0 1280 800 Discora sample disk' || fail "the menu did not come back"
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
sed -i 's/^\[general\]/[general]\nKeyboard navigation=0/' "$DISK/Discora.ini"
rm -f "$state"
DISCORA_STATE_FILE="$state" "$DISK/Discora" 2>"$E2E_TMP/menu2.err" &
menu=$!
E2E_PIDS+=("$menu")
wait_state 'painted yes' || fail "the menu did not paint again"
wait_window 'Discora sample disk' >/dev/null || fail "no menu window"
xdotool mousemove 5 400
key Down
sleep 0.5
lit "Picture album" $hover && fail "Keyboard navigation=0 still lets the keys move"
kill "$menu"
pass "Keyboard navigation=0 turns the keys off"

#!/usr/bin/env bash
# The menu as a screen reader meets it, over the accessibility bus (AT-SPI) of a
# session of the test's own: the window is named after the title with the subtitle
# as its description, every item is found by its caption with a role that says what
# a click does, the reader's focus follows the keys, the default action of an album
# item opens the album with its items, and the viewer started from the menu is named
# after its picture and is closed by its close button.
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher
for tool in dbus-daemon dbus-send "$launcher" "$python"; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
"$python" -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
start_x 1280x800
copy_disk

# The accessibility bus lands in the session's runtime folder, so it goes with the run.
start_session_bus
# Given the bus's address directly, Qt 6.4 connects but never joins the registry.
unset AT_SPI_BUS_ADDRESS
export XDG_CONFIG_HOME="$E2E_TMP/config" XDG_CACHE_HOME="$E2E_TMP/cache" XDG_DATA_HOME="$E2E_TMP/data"
export GSETTINGS_BACKEND=memory GIO_USE_VFS=local

# The accessibility bus and its registry, as a desktop session starts them.
"$launcher" --launch-immediately >"$E2E_TMP/launcher.log" 2>&1 &
E2E_PIDS+=($!)
a11y_bus() {
  dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null
}
for _ in $(seq 100); do a11y_bus | grep -q unix: && break; sleep 0.1; done
a11y_bus | grep -q unix: || { cat "$E2E_TMP/launcher.log"; fail "the accessibility bus did not start"; }

reader() { "$python" "$SUITE_SOURCE_DIR/tests/e2e/screenreader.py" "$@"; }
# wait_reader_focus PATTERN: the reader's latest focus matches within a few seconds.
wait_reader_focus() {
  for _ in $(seq 100); do
    tail -n1 "$E2E_TMP/focus.log" | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "--- focus as the reader followed it:"; cat "$E2E_TMP/focus.log"; return 1
}

# Qt speaks to the bus even where no screen reader has said it runs.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
cd "$DISK"
./Discora 2>"$E2E_TMP/menu.err" &
menu=$!
E2E_PIDS+=("$menu")
title="Discora sample disk"
reader wait-window Discora "$title" 30 || fail "the menu's window did not reach the accessibility bus"
reader tree Discora >"$E2E_TMP/tree.txt" || fail "the menu's tree could not be read"
cp "$E2E_TMP/tree.txt" "$SUITE_BUILD_DIR/e2e-screenreader-tree.txt"

has() { grep -qF -- "$1" "$E2E_TMP/tree.txt" || { cat "$E2E_TMP/tree.txt"; fail "the tree lacks: $1"; }; }
has "frame '$title' (A start menu built from one INI file)"
has "page tab 'Picture album' [showing focusable] actions=Press"
has "link 'Read me'"
has "link 'Guide (rich text)'"
has "label '- - -'"
has "link 'Sunset (full screen)'"
has "push button 'Shapes, with a back button'"
has "push button 'Colour tool (music keeps playing)'"
has "link 'About this disk (web page)'"
has "page tab 'Music and links'"
has "push button 'Install on this computer'"
has "push button 'About'"
has "check box 'Sound' (Sound on/off) [checked showing focusable] actions=Toggle"
has "push button 'Exit'"
has "label '$title'"
# The bullets, the background and the title picture are not in the tree: every
# control on the page has a name (the about panel is a plain panel).
if grep -E "^        [a-z ]+ ''" "$E2E_TMP/tree.txt" | grep -v "^        panel ''"; then
  fail "the page holds controls without a name"
fi
# Read from the top: title, subtitle, the items in order, the bottom line last.
order=$(sed -n "s/^        [a-z ]* '\([^']*\)'.*/\1/p" "$E2E_TMP/tree.txt" | tr '\n' '|')
case "$order" in
  "$title|A start menu built from one INI file|Picture album|Read me|"*"|Music and links|"*"|Exit|") ;;
  *) fail "the page does not read from top to bottom: $order" ;;
esac
pass "the menu reads as its window shows it: every item by its caption and role"

"$python" -u "$SUITE_SOURCE_DIR/tests/e2e/screenreader.py" watch-focus >"$E2E_TMP/focus.log" 2>&1 &
E2E_PIDS+=($!)
wait_file "$E2E_TMP/focus.log" 10 || fail "the focus could not be watched"
key Down
wait_reader_focus "page tab 'Picture album'" || fail "the first Down did not bring the reader to the first item"
key Down
wait_reader_focus "link 'Read me'" || fail "the reader's focus did not follow the highlight down"
key End
wait_reader_focus "push button 'Exit'" || fail "End did not bring the reader to Exit"
key Home
wait_reader_focus "page tab 'Picture album'" || fail "Home did not bring the reader back to the first item"
pass "the reader's focus follows the highlight as the keys move it"

reader press Discora "$title" "Read me" || fail "the text item has no default action"
reader wait-window Discora readme 15 || fail "the text window is not named after its file"
reader lines Discora readme 3 >"$E2E_TMP/lines.txt" || fail "the text window's text cannot be read"
expected=$(head -n3 "$DISK/docs/readme.txt" | tr -d '\r')
[ "$(cat "$E2E_TMP/lines.txt")" = "$expected" ] || { cat "$E2E_TMP/lines.txt"; fail "the text does not read line by line as the file has it"; }
reader press Discora readme Close || fail "the text window's close glyph is not a button"
shown() { reader tree Discora >"$E2E_TMP/now.txt"; grep -q "$1" "$E2E_TMP/now.txt"; }
for _ in $(seq 50); do shown "^dialog 'readme'.*showing" || break; sleep 0.2; done
! shown "^dialog 'readme'.*showing" || fail "the close button did not close the text window"
pass "the text window reads line by line and its close glyph closes it"

reader press Discora "$title" "Picture album" || fail "the album item has no default action"
reader wait-window Discora Pictures 15 || fail "the album did not open from the reader's action"
reader tree Discora >"$E2E_TMP/album.txt"
sed -n "/^frame 'Pictures'/,\$p" "$E2E_TMP/album.txt" >"$E2E_TMP/tree.txt"
has "label 'Pictures'"
has "link 'Sunset'"
has "link 'Shapes'"
has "push button 'Back'"
key Down
wait_reader_focus "'Sunset'" || fail "the reader's focus did not follow the keys in the album"
pass "the album item's default action opens the album; its items are there and the focus follows"

key Escape
for _ in $(seq 50); do shown "^frame 'Pictures'.*showing" || break; sleep 0.2; done
reader press Discora "$title" "Sunset (full screen)" || fail "the picture item has no default action"
reader wait-window Glimpo sunset.jpg 20 || fail "the viewer's window is not named after its picture"
reader tree Glimpo >"$E2E_TMP/viewer.txt"
grep -qF "push button 'Close'" "$E2E_TMP/viewer.txt" || fail "the viewer's close glyph is not a button"
reader press Glimpo sunset.jpg Close || fail "the viewer's close button has no default action"
for _ in $(seq 100); do reader tree Glimpo >/dev/null 2>&1 || break; sleep 0.1; done
! reader tree Glimpo >/dev/null 2>&1 || fail "the viewer's close button did not end it"
pass "the viewer is named after its picture and its close button closes it"

reader press Discora "$title" Exit || fail "Exit has no default action"
wait_exit "$menu" 10 || fail "Exit through the reader did not end the menu"
pass "Exit through the reader ends the menu"

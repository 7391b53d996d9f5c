#!/usr/bin/env bash
# A disk authored on Windows (Notepad's Windows-1252 and CRLF, backslashes, file names
# in another letter case than the files, GLIMPO.EXE as the player, the installer's file
# in UTF-16) runs unchanged from a case-sensitive folder: title, background, bullets,
# music, a picture in Glimpo, a text item, and Tarvik installing it with a launcher
# that starts the installed menu.
source "$(dirname "$0")/lib.sh"
start_x 1280x800
fixture="$SUITE_SOURCE_DIR/tests/e2e/windisk"
title='Menü Café – Démo'

# The disk as it lands on ext4: the sample disk's files under their own (lower-case)
# names, the Windows-authored INI files under upper-case names.
DISK="$E2E_TMP/WinDisk"
mkdir -p "$DISK"
for d in images pictures sound docs fonts; do cp -r "$SUITE_BUILD_DIR/disk/$d" "$DISK/"; done
cp "$SUITE_BUILD_DIR/disk/Discora" "$SUITE_BUILD_DIR/disk/Glimpo" "$SUITE_BUILD_DIR/disk/Tarvik" \
   "$SUITE_BUILD_DIR/disk/Discora.png" "$DISK/"
cp "$fixture/DISCORA.INI" "$fixture/TARVIK.INI" "$DISK/"
[ ! -e "$DISK/Discora.ini" ] || fail "the fixture must not have a Discora.ini in its own case"
state="$E2E_TMP/state"

wait_state() { # PATTERN [SECONDS]
  for _ in $(seq $(( ${2:-15} * 10 ))); do grep -q -F -- "$1" "$state" 2>/dev/null && return 0; sleep 0.1; done
  echo "--- state:"; cat "$state" 2>/dev/null || true; return 1
}
click_label() {
  local line x y w h
  line=$(grep -F -- " $1" "$state" | grep '^label' | head -n1) || fail "no label '$1' in the menu"
  read -r _ _ x y w h _ <<< "$line"
  click_at $(( x + w / 2 )) $(( y + h / 2 ))
}
no_error_box() {
  if xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1; then
    shot "$SUITE_BUILD_DIR/e2e-windows-disk-error.png"; fail "$1"
  fi
}
# has_colour X Y W H RRGGBB: the colour occurs in that part of the screen.
has_colour() {
  local pixels
  pixels=$(import -window root -crop "$3x$4+$1+$2" -depth 8 txt:-)
  grep -qi "#$5" <<< "$pixels"
}

cd /tmp
DISCORA_STATE_FILE="$state" "$DISK/Discora" 2>"$E2E_TMP/menu.err" &
menu=$!
E2E_PIDS+=("$menu")
wait_state 'painted yes' || fail "the menu did not paint"
sleep 0.5
no_error_box "the menu showed an error box at start-up"
wait_state "label 0 " || fail "no title"
grep -q -F " $title" "$state" || { cat "$state"; fail "the title's Windows-1252 letters were not read"; }
grep -q -F " Sonnenuntergang" "$state" || fail "the items are missing"
shot "$SUITE_BUILD_DIR/e2e-windows-disk.png"
[ "$(pixel 5 5)" != "000000" ] || fail "no background picture"
read -r _ _ x y w h _ < <(grep -F ' Sonnenuntergang' "$state" | grep '^label')
has_colour $(( x - 80 )) $(( y + h / 2 - 2 )) 80 4 ffcc1d || fail "no bullet before the first item"
wait_state 'sound on playing' || fail "the background music did not start"
pass "Windows-authored menu file: title, background, bullets and music"

# A picture item goes to GLIMPO.EXE, which is Glimpo here, with the resolved path.
click_label "Sonnenuntergang"
wait_window Glimpo >/dev/null || fail "Glimpo did not open the picture"
sleep 0.5
no_error_box "Glimpo could not load the picture"
[ "$(pixel 640 400)" != "000000" ] || fail "Glimpo shows no picture"
key Escape
wait_gone Glimpo || fail "Escape did not close Glimpo"
pass "a picture item is shown by Glimpo"

click_label "Lies mich"
wait_window ReadMe >/dev/null || fail "the text window did not open"
no_error_box "the text file could not be read"
key Escape
wait_gone ReadMe || fail "Escape did not close the text window"
pass "a text item opens the text window"
click_label "Ende"
wait_exit "$menu" 5 || fail "the exit item did not end the menu"

# The same menu file saved as "Unicode big endian".
iconv -f WINDOWS-1252 -t UTF-16BE "$fixture/DISCORA.INI" > "$E2E_TMP/be.ini"
{ printf '\xfe\xff'; cat "$E2E_TMP/be.ini"; } > "$DISK/DISCORA.INI"
rm -f "$state"
DISCORA_STATE_FILE="$state" "$DISK/Discora" 2>>"$E2E_TMP/menu.err" &
menu=$!
E2E_PIDS+=("$menu")
wait_state 'painted yes' || fail "the menu did not paint from a UTF-16 file"
grep -q -F " $title" "$state" || fail "the UTF-16 menu file was not read"
click_label "Ende"
wait_exit "$menu" 5 || fail "the exit item did not end the menu"
pass "a menu file in UTF-16 is read"

# Tarvik, from its UTF-16 TARVIK.INI, into a home without a Desktop folder.
export HOME="$E2E_TMP/home"
mkdir -p "$HOME"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
cd /tmp
"$DISK/Tarvik" 2>"$E2E_TMP/tarvik.err" &
inst=$!
E2E_PIDS+=("$inst")
win=""
for _ in $(seq 150); do
  win=$(xdotool search --onlyvisible --name ' Setup$' 2>/dev/null | head -n1 || true)
  [ -n "$win" ] && break; sleep 0.1
done
[ -n "$win" ] || fail "no installer window"
[ "$(xdotool getwindowname "$win")" = "$title Setup" ] || fail "the installer's title was not read from UTF-16"
eval "$(xdotool getwindowgeometry --shell "$win")"
click_at $(( X + 100 )) $(( Y + 85 ))
key Return
dest="$HOME/$title"
launcher="$HOME/Desktop/$title.desktop"
wait_file "$launcher" 60 || { cat "$E2E_TMP/tarvik.err"; fail "no launcher was written"; }
sleep 0.5
shot "$SUITE_BUILD_DIR/e2e-windows-disk-installed.png"
key Return
wait_exit "$inst" 10 || fail "the installer did not end after its outcome message"
[ -x "$dest/Discora" ] && [ -f "$dest/DISCORA.INI" ] || fail "the disk was not installed"
cmp -s "$DISK/pictures/sunset.jpg" "$dest/pictures/sunset.jpg" || fail "the pictures were not copied"
grep -q "^Icon=$dest/Discora.png\$" "$launcher" || fail "the launcher shows no picture: $(grep Icon= "$launcher")"
cmp -s "$launcher" "$XDG_DATA_HOME/applications/$title.desktop" || fail "no launcher in the applications menu"
pass "Tarvik installs the disk, makes the desktop folder and writes both launchers"

exec_line=$(sed -n 's/^Exec=//p' "$launcher")
path_line=$(sed -n 's/^Path=//p' "$launcher")
rm -f "$state"
( cd "${path_line:-/}" && DISCORA_STATE_FILE="$state" eval "$exec_line" ) 2>"$E2E_TMP/menu2.err" &
E2E_PIDS+=($!)
wait_state 'painted yes' 20 || fail "the launcher did not start the menu"
grep -q -F " $title" "$state" || fail "the installed menu did not read its file"
pgrep -f "$dest/Discora" >/dev/null || fail "the menu that runs is not the installed one"
sleep 0.5
no_error_box "the installed menu showed an error box"
click_label "Ende"
pass "the launcher starts the installed menu"

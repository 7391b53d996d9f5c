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

# The disk as it lands on ext4: the runs' disk's files under their own (lower-case)
# names, the Windows-authored INI files under upper-case names.
fixture_disk
rm "$DISK/Discora.ini" "$DISK/Tarvik.ini" "$DISK/Tintora"
cp "$fixture/DISCORA.INI" "$fixture/TARVIK.INI" "$DISK/"

cd /tmp
start_menu "$DISK/Discora"
menu=$MENU
wait_state 'painted yes' || fail "the menu did not paint"
# The sound starts once the window is up and active: start-up is over by then.
wait_state 'sound on playing' || fail "the background music did not start"
no_error_box "the menu showed an error box at start-up"
wait_state "label 0 " || fail "no title"
grep -q -F " $title" "$E2E_STATE" || { menu_state; fail "the title's Windows-1252 letters were not read"; }
grep -q -F " Sonnenuntergang" "$E2E_STATE" || fail "the items are missing"
shot "$SUITE_BUILD_DIR/e2e-windows-disk.png"
[ "$(pixel 5 5)" != "000000" ] || fail "no background picture"
read -r x y w h < <(label_box Sonnenuntergang)
has_colour $(( x - 80 )) $(( y + h / 2 - 2 )) 80 4 ffcc1d || fail "no bullet before the first item"
pass "Windows-authored menu file: title, background, bullets and music"

# A picture item goes to GLIMPO.EXE, which is Glimpo here, with the resolved path.
click_label "Sonnenuntergang"
wait_window Glimpo >/dev/null || fail "Glimpo did not open the picture"
wait_pixel_not 640 400 000000 || { no_error_box "Glimpo could not load the picture"; fail "Glimpo shows no picture"; }
no_error_box "Glimpo could not load the picture"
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
start_menu "$DISK/Discora"
menu=$MENU
wait_state 'painted yes' || fail "the menu did not paint from a UTF-16 file"
grep -q -F " $title" "$E2E_STATE" || fail "the UTF-16 menu file was not read"
click_label "Ende"
wait_exit "$menu" 5 || fail "the exit item did not end the menu"
pass "a menu file in UTF-16 is read"

# Tarvik, from its UTF-16 TARVIK.INI, into a home without a Desktop folder.
export HOME="$E2E_TMP/home"
mkdir -p "$HOME"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
cd /tmp
tarvik_start "$DISK/Tarvik" "$title"   # the title is read from UTF-16
tarvik_accept
dest="$HOME/$title"
launcher="$HOME/Desktop/$title.desktop"
wait_file "$launcher" 60 || { cat "$E2E_TMP/tarvik.err"; fail "no launcher was written"; }
tarvik_finish "$title"
cp "$E2E_TMP/outcome.png" "$SUITE_BUILD_DIR/e2e-windows-disk-installed.png"
[ -x "$dest/Discora" ] && [ -f "$dest/DISCORA.INI" ] || fail "the disk was not installed"
cmp -s "$DISK/pictures/sunset.jpg" "$dest/pictures/sunset.jpg" || fail "the pictures were not copied"
grep -q "^Icon=$dest/Discora.png\$" "$launcher" || fail "the launcher shows no picture: $(grep Icon= "$launcher")"
# Named with the suite's prefix there: its name is the program's id for the desktop.
cmp -s "$launcher" "$XDG_DATA_HOME/applications/discora-disk-Menü-Café---Démo.desktop" ||
  fail "no launcher in the applications menu: $(ls "$XDG_DATA_HOME/applications")"
pass "Tarvik installs the disk, makes the desktop folder and writes both launchers"

exec_line=$(sed -n 's/^Exec=//p' "$launcher")
path_line=$(sed -n 's/^Path=//p' "$launcher")
rm -f "$E2E_STATE"
( cd "${path_line:-/}" && DISCORA_STATE_FILE="$E2E_STATE" eval "$exec_line" ) 2>"$E2E_TMP/menu2.err" &
E2E_PIDS+=($!)
wait_state 'painted yes' 20 || fail "the launcher did not start the menu"
grep -q -F " $title" "$E2E_STATE" || fail "the installed menu did not read its file"
pgrep -f "$dest/Discora" >/dev/null || fail "the menu that runs is not the installed one"
wait_state 'sound on playing' || fail "the installed menu did not start its music"
no_error_box "the installed menu showed an error box"
click_label "Ende"
pass "the launcher starts the installed menu"

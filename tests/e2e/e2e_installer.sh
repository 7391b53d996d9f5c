#!/usr/bin/env bash
# The installer copies the disk into a fresh home folder and puts a launcher on its
# desktop; the launcher starts the installed menu.
source "$(dirname "$0")/lib.sh"
start_x 1024x768
fixture_disk
export HOME="$E2E_TMP/home"
mkdir -p "$HOME/Desktop"
export XDG_CONFIG_HOME="$HOME/.config"
title="Discora test disk"

cd "$DISK"
tarvik_start "$DISK/Tarvik" "$title"
eval "$(xdotool getwindowgeometry --shell "$TARVIK_WIN")"
wait_settled installer "${WIDTH}x${HEIGHT}+$X+$Y" || fail "the installer window was not painted"
shot "$SUITE_BUILD_DIR/e2e-installer.png"
# The proposed folder is the home folder and the title; Enter presses Install.
tarvik_accept
dest="$HOME/$title"
launcher="$HOME/Desktop/$title.desktop"
wait_file "$launcher" 60 || { cat "$E2E_TMP/tarvik.err"; fail "no launcher was written"; }
tarvik_finish "$title"
[ -x "$dest/Discora" ] || fail "the menu was not installed"
cmp -s "$DISK/Discora.ini" "$dest/Discora.ini" || fail "Discora.ini was not copied whole"
cmp -s "$DISK/images/background.jpg" "$dest/images/background.jpg" || fail "the pictures were not copied"
[ -x "$launcher" ] || fail "the launcher is not executable"
grep -q "^Name=$title\$" "$launcher" || fail "the launcher is not named after the title"
pass "installer copies the disk and writes the launcher"

# Start the launcher the way a desktop does: its Exec line in its Path folder.
exec_line=$(sed -n 's/^Exec=//p' "$launcher")
path_line=$(sed -n 's/^Path=//p' "$launcher")
( cd "${path_line:-/}" && DISCORA_STATE_FILE="$E2E_STATE" eval "$exec_line" ) 2>"$E2E_TMP/menu.err" &
E2E_PIDS+=($!)
wait_window "$title" 20 >/dev/null || fail "the launcher did not start the menu"
wait_file "$E2E_STATE" 10 || fail "the installed menu wrote no state"
pgrep -f "$dest/Discora" >/dev/null || fail "the menu that runs is not the installed one"
pass "the launcher starts the installed menu"

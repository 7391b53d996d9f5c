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
menu_pid=$(pgrep -f "$dest/Discora" | head -n1)
kill "$menu_pid"
wait_exit "$menu_pid" 10 || fail "the installed menu did not end"

# Installing again into that folder, which now holds the user's files: the installer
# asks first, naming the folder, and Enter answers No. Nothing is replaced and the
# window is back for another folder.
echo "the user's own notes" > "$dest/Discora.ini"
tarvik_start "$DISK/Tarvik" "$title"
tarvik_accept
box=$(wait_other_window "$title Setup" "$TARVIK_WIN" 30) || fail "no question about the folder that exists"
shot "$SUITE_BUILD_DIR/e2e-installer-existing-folder.png"
wait_focus "$box" || fail "the question did not take the focus"
key Return
for _ in $(seq 50); do
  xdotool search --onlyvisible --name "^$title Setup\$" 2>/dev/null | grep -q -x -- "$box" || break
  sleep 0.1
done
[ "$(cat "$dest/Discora.ini")" = "the user's own notes" ] || fail "a file of the user was replaced after No"
kill -0 "$TARVIK" 2>/dev/null || fail "the installer ended after No"
wait_focus "$TARVIK_WIN" || fail "the installer window did not get the focus back"
key Escape
wait_exit "$TARVIK" 10 || fail "Escape did not end the installer"
[ "$(cat "$dest/Discora.ini")" = "the user's own notes" ] || fail "a file of the user was replaced"
pass "an existing folder with files is written to only after a Yes"

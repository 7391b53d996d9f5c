#!/usr/bin/env bash
# The sample disk on a desktop that never had the build's libraries, copied to a stick
# that keeps no executable bits: autorun.sh brings up the menu with its pictures and
# MIDI music from the bundled sound font, a picture opens Glimpo, the installer
# installs below a fresh home, and the installed launcher starts the installed menu.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/foreign.sh"
start_x 1024x768
# The runs' menu with MIDI background music: silent unless the disk's own sound font is found.
make_stick midi
foreign_desktop
export HOME="$E2E_TMP/home"
mkdir -p "$HOME/Desktop"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
title="Discora test disk"
audio="$E2E_TMP/audio.raw"

# non_silent FILE: the 16-bit samples in the file are not all (near) silence. awk reads
# to the end: od must not die of a closed pipe.
non_silent() {
  od -An -v -td2 "$1" 2>/dev/null |
    awk '{ for (i = 1; i <= NF; i++) if ($i > 300 || $i < -300) found = 1 } END { exit !found }'
}

cd /tmp
start_watched menu env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" DISCORA_STATE_FILE="$E2E_STATE" \
  bwrap "${FOREIGN[@]}" sh "$STICK/autorun.sh"
wait_state 'painted yes' 30 || { cat "$E2E_TMP/menu.err"; fail "the menu did not come up from autorun.sh"; }
wait_window "$title" 10 >/dev/null || fail "no menu window"
grep -q "^label 0 .* $title\$" "$E2E_STATE" || fail "the title is not shown"
wait_state 'sound on playing' 30 || fail "the background music did not start"
# Painted once the background and the title picture show where they belong.
background_shown() { bg=$(pixel 512 8); bg=${bg,,}; [ "$bg" != 101830 ] && [ "$bg" != 000000 ]; }
title_picture_shown() { disc=$(pixel 305 123); disc=${disc,,}; [ "${disc:0:2}" \> "b0" ]; }
wait_until 10 background_shown || fail "the background picture is not shown ($bg)"
wait_until 10 title_picture_shown || fail "the title picture is not shown ($disc)"
shot "$SUITE_BUILD_DIR/e2e-portable-disk.png"
for _ in $(seq 30); do non_silent "$audio" && break; sleep 0.5; done
non_silent "$audio" || fail "the MIDI music is silent: the bundled sound font was not used"
pass "autorun.sh shows the menu with background, title and MIDI music on a foreign desktop"

# A picture item starts Glimpo, a file without its executable bit.
click_label "Sunset (full screen)"
wait_window Glimpo 20 >/dev/null || { cat "$E2E_TMP/menu.err"; fail "Glimpo did not open the picture"; }
wait_pixel_not 512 384 000000 || fail "Glimpo shows no picture"
key Escape
wait_gone Glimpo || fail "Escape did not close Glimpo"
pass "a picture item opens Glimpo from the stick"

# The install item starts Tarvik, which installs below the fresh home.
click_label "Install on this computer"
TARVIK_WIN=$(wait_window "$title Setup" 20) || { cat "$E2E_TMP/menu.err"; fail "the installer did not open"; }
TARVIK=$(xdotool getwindowpid "$TARVIK_WIN")
tarvik_accept
dest="$HOME/$title"
launcher="$HOME/Desktop/$title.desktop"
wait_file "$launcher" 90 || fail "the installer wrote no launcher"
tarvik_finish "$title"
wait_gone "$title Setup" 10 || fail "the installer did not end"
for p in Discora Glimpo Tintora Tarvik; do
  [ -x "$dest/$p" ] || fail "the installed $p is not executable"
done
[ -f "$dest/runtime/lib/libQt6Core.so.6" ] || fail "the runtime was not installed"
pass "Tarvik installs the disk with runnable programs"

# The installed launcher, as a desktop starts it, starts the installed menu.
exec_line=$(sed -n 's/^Exec=//p' "$launcher")
path_line=$(sed -n 's/^Path=//p' "$launcher")
E2E_STATE="$E2E_TMP/state2"
start_watched installed env SDL_AUDIODRIVER=dummy DISCORA_STATE_FILE="$E2E_STATE" \
  bwrap "${FOREIGN[@]}" sh -c "cd \"\$1\" && eval \"\$2\"" sh "${path_line:-/}" "$exec_line"
wait_state 'painted yes' 30 || { cat "$E2E_TMP/installed.err"; fail "the launcher did not start the menu"; }
pgrep -f "$dest/Discora" >/dev/null || fail "the menu that runs is not the installed one"
pass "the installed launcher starts the installed menu"
kill "$WATCHED" 2>/dev/null; how_ended installed 10 >/dev/null

# Without the disk's JACK stand-in the mixer cannot load on this desktop: the menu goes
# on silent and says why on stderr, once, however often it tries again.
rm "$STICK/runtime/lib/libjack.so.0"
E2E_STATE="$E2E_TMP/state3"
start_watched nosound env SDL_AUDIODRIVER=dummy DISCORA_STATE_FILE="$E2E_STATE" bwrap "${FOREIGN[@]}" sh "$STICK/autorun.sh"
wait_state 'painted yes' 30 || { cat "$E2E_TMP/nosound.err"; fail "the menu did not come up without sound"; }
said() { grep -q 'No sound' "$E2E_TMP/nosound.err"; }
wait_until 10 said || fail "the menu did not say that it has no sound: $(cat "$E2E_TMP/nosound.err")"
grep -q 'No sound: .*libjack\.so\.0' "$E2E_TMP/nosound.err" || fail "the reason is not given: $(cat "$E2E_TMP/nosound.err")"
# The sound switch, off and on: the menu tries again, silently.
read -r _ _ x y w h < <(grep '^picture sound' "$E2E_STATE") || fail "no sound switch"
click_at $(( x + w / 2 )) $(( y + h / 2 ))
wait_state 'sound off' 5 || fail "the switch did not turn the sound off"
read -r _ _ x y w h < <(grep '^picture nosound' "$E2E_STATE") || fail "no crossed-out loudspeaker"
xdotool mousemove 5 400
click_at $(( x + w / 2 )) $(( y + h / 2 ))
# The attempt, and any message of it, comes before the state says so.
wait_state 'sound on' 5 || fail "the switch did not turn the sound on"
[ "$(grep -c 'No sound' "$E2E_TMP/nosound.err")" -eq 1 ] || fail "said more than once: $(cat "$E2E_TMP/nosound.err")"
pass "without a loadable mixer the menu says once why it has no sound"

#!/usr/bin/env bash
# Each program ends promptly and in order when the system tells it to: SIGTERM (a
# logout, a service stop), SIGINT (Ctrl+C) and SIGHUP (its terminal closed). The menu
# is told while its background sound plays, the colour tool while its icon is in a
# tray. An orderly end is a normal exit, not a death by the signal, with 128 + the
# signal's number (the viewer, which reports nothing, with 0); it comes within two
# seconds.
source "$(dirname "$0")/lib.sh"
start_x 1280x800
fixture_disk
title="Discora test disk"
trayer --edge top --align right --widthtype pixel --width 64 --height 24 >/dev/null 2>&1 &
E2E_PIDS+=($!)
cd "$DISK"
picture="$SUITE_SOURCE_DIR/tests/viewer/data/sub folder/blue.bmp"

# told NAME SIGNAL [CODE]: sends the signal to the watched program; it must end in
# order within two seconds.
told() {
  local name=$1 sig=$2 ended
  local code=${3:-$(( 128 + $(kill -l "$sig") ))}
  kill -s "$sig" "$WATCHED"
  wait_exit "$WATCHED" 2 || fail "$name still runs 2 s after SIG$sig"
  ended=$(how_ended "$name")
  [ "$ended" = "exit $code" ] ||
    fail "$name did not quit in order on SIG$sig ($ended): $(cat "$E2E_TMP/$name.err")"
}

for sig in TERM INT HUP; do
  rm -f "$E2E_STATE"
  DISCORA_STATE_FILE="$E2E_STATE" start_watched discora "$DISK/Discora"
  wait_window "$title" 15 "$WATCHED" >/dev/null || fail "no menu window"
  wait_state 'sound on playing' || fail "the menu's sound did not start"
  told discora "$sig"
  pass "Discora with its sound playing ends on SIG$sig"

  start_watched glimpo "$DISK/Glimpo" "$picture"
  wait_window Glimpo 10 "$WATCHED" >/dev/null || fail "no viewer window"
  told glimpo "$sig" 0
  pass "Glimpo ends on SIG$sig"

  start_watched tintora "$DISK/Tintora"
  wait_window Tintora 10 "$WATCHED" >/dev/null || fail "no Tintora window"
  told tintora "$sig"
  pass "Tintora ends on SIG$sig"

  tarvik_start "$DISK/Tarvik" "$title"
  told tarvik "$sig"
  pass "Tarvik ends on SIG$sig"
done

# Told to end in the middle of a copy, the installer leaves what it copied whole and
# no part of the file it was writing, under its name or another.
export HOME="$E2E_TMP/home"
mkdir -p "$HOME/Desktop"
export XDG_CONFIG_HOME="$HOME/.config"
# Large files (links to one, to spare the disk) keep the copy going for a while.
mkdir "$DISK/large"
head -c $(( 64 * 1024 * 1024 )) /dev/urandom > "$DISK/large/part00.bin"
for n in $(seq -w 1 31); do ln "$DISK/large/part00.bin" "$DISK/large/part$n.bin"; done
dest="$HOME/$title"
tarvik_start "$DISK/Tarvik" "$title"
tarvik_accept
for _ in $(seq 3000); do compgen -G "$dest/large/part*" >/dev/null && break; sleep 0.01; done
compgen -G "$dest/large/part*" >/dev/null || fail "the copy of the large files was never seen under way"
told tarvik TERM
leftovers=$(find "$dest" -name '.~copy-*' | head -n1)
[ -z "$leftovers" ] || fail "a temporary file was left behind: $leftovers"
[ "$(find "$dest/large" -type f | wc -l)" -lt 32 ] || fail "the copy was not stopped"
while IFS= read -r -d '' f; do
  rel=${f#"$dest/"}
  cmp -s "$DISK/$rel" "$f" || fail "a half-written $rel was left under its name"
done < <(find "$dest" -type f -print0)
[ ! -e "$HOME/Desktop/$title.desktop" ] || fail "the launcher was written after the signal"
pass "Tarvik told to end mid-copy keeps what it copied and leaves no partial file"

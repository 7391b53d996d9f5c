#!/usr/bin/env bash
# The sample disk in real other userlands, made with debootstrap and holding only the
# base the disk leaves to the machine (no GL dispatch front, JACK, Qt, ICU, SDL,
# libjpeg-turbo, FluidSynth or xkbcommon), run as an ordinary user from a stick whose
# files are 0644. On Debian 13 autorun.sh shows the menu with MIDI music, a picture
# opens Glimpo, Tarvik installs and the installed launcher starts the installed menu;
# without one of its libraries the disk names it. On Debian 11 it refuses, naming both
# C library versions. Where FUSE works, the same disk runs from a FAT32 image mounted
# with fusefat. The userlands are made once and kept below the user's cache folder.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/foreign.sh"
source "$(dirname "$0")/userland.sh"
start_x 1024x768
make_stick midi
title="Discora test disk"
audio="$E2E_TMP/audio.raw"

# non_silent FILE: the 16-bit samples in the file are not all (near) silence.
non_silent() {
  od -An -v -td2 "$1" 2>/dev/null |
    awk '{ for (i = 1; i <= NF; i++) if ($i > 300 || $i < -300) found = 1 } END { exit !found }'
}
# lacks_base LIBRARY...: the userland has none of these.
lacks_base() {
  local l
  for l in "$@"; do
    [ -z "$(find "$ROOTFS/usr/lib" "$ROOTFS/lib" -name "$l" 2>/dev/null | head -n1)" ] ||
      fail "the userland has $l: it would hide what the disk must carry"
  done
}

# menu_runs STICK NAME: autorun.sh from STICK in the userland brings up the menu with
# its background, title and MIDI music from the disk's sound font.
menu_runs() {
  rm -f "$E2E_STATE" "$audio"
  start_watched "$2" env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" DISCORA_STATE_FILE="$E2E_STATE" \
    bash -c 'source "$1"; shift; in_userland -- "$@"' sh "$SUITE_SOURCE_DIR/tests/e2e/userland.sh" sh "$1/autorun.sh"
  wait_state 'painted yes' 60 || { cat "$E2E_TMP/$2.err"; fail "the menu did not come up from autorun.sh ($2)"; }
  wait_window "$title" 10 >/dev/null || fail "no menu window ($2)"
  wait_state 'sound on playing' 30 || { cat "$E2E_TMP/$2.err"; fail "the background music did not start ($2)"; }
  for _ in $(seq 30); do non_silent "$audio" && break; sleep 0.5; done
  non_silent "$audio" || fail "the MIDI music is silent ($2)"
  ! grep -q 'No sound' "$E2E_TMP/$2.err" || fail "the menu says it has no sound: $(cat "$E2E_TMP/$2.err")"
}
export -f fail
export ROOTFS USERLAND_HOME

skipped=()
USERLAND_HOME="$E2E_TMP/home13"
if make_userland trixie; then
  export ROOTFS
  lacks_base 'libOpenGL.so*' 'libjack.so*' 'libQt6Core.so*' 'libicuuc.so*' 'libSDL2-2.0.so*' \
             'libfluidsynth.so*' 'libjpeg.so*' 'libxkbcommon.so*'
  mkdir -p "$USERLAND_HOME/Desktop"
  menu_runs "$STICK" menu
  shot "$SUITE_BUILD_DIR/e2e-userlands-trixie.png"
  [ ! -e "$USERLAND_HOME/.cache/discora-disk" ] || fail "autorun.sh copied a disk that runs where it is"
  pass "Debian 13: autorun.sh shows the menu with MIDI music"

  click_label "Sunset (full screen)"
  wait_window Glimpo 20 >/dev/null || { cat "$E2E_TMP/menu.err"; fail "Glimpo did not open the picture"; }
  wait_pixel_not 512 384 000000 || fail "Glimpo shows no picture"
  key Escape
  wait_gone Glimpo || fail "Escape did not close Glimpo"
  pass "Debian 13: a picture item opens Glimpo"

  click_label "Install on this computer"
  TARVIK_WIN=$(wait_window "$title Setup" 20) || { cat "$E2E_TMP/menu.err"; fail "the installer did not open"; }
  TARVIK=$(xdotool getwindowpid "$TARVIK_WIN")
  tarvik_accept
  launcher="$USERLAND_HOME/Desktop/$title.desktop"
  wait_file "$launcher" 90 || fail "the installer wrote no launcher"
  tarvik_finish "$title"
  for p in Discora Glimpo Tintora Tarvik; do
    [ -x "$USERLAND_HOME/$title/$p" ] || fail "the installed $p is not executable"
  done
  kill "$WATCHED"; how_ended menu 10 >/dev/null
  pass "Debian 13: Tarvik installs the disk"

  exec_line=$(sed -n 's/^Exec=//p' "$launcher")
  path_line=$(sed -n 's/^Path=//p' "$launcher")
  rm -f "$E2E_STATE"
  start_watched installed env SDL_AUDIODRIVER=dummy DISCORA_STATE_FILE="$E2E_STATE" \
    bash -c 'source "$1"; shift; in_userland -- "$@"' sh "$SUITE_SOURCE_DIR/tests/e2e/userland.sh" \
    sh -c 'cd "$1" && eval "$2"' sh "${path_line:-/}" "$exec_line"
  wait_state 'painted yes' 60 || { cat "$E2E_TMP/installed.err"; fail "the launcher did not start the menu"; }
  # The program (or the loader's first argument) of the window's process.
  menu=$(xdotool getwindowpid "$(wait_window "$title" 10)")
  started=$(tr '\0' '\n' < "/proc/$menu/cmdline" | head -n2)
  printf '%s\n' "$started" | grep -q -x "/home/user/$title/Discora" ||
    fail "the menu that runs is not the installed one: $started"
  kill "$WATCHED" 2>/dev/null; how_ended installed 10 >/dev/null
  pass "Debian 13: the installed launcher starts the installed menu"

  # One of the disk's libraries gone: named, and nothing copied.
  cp -r "$STICK" "$E2E_TMP/stick2"
  rm "$E2E_TMP/stick2/runtime/lib/libxkbcommon.so.0"
  rc=0
  in_userland -- sh "$E2E_TMP/stick2/autorun.sh" 2>"$E2E_TMP/missing.err" || rc=$?
  [ "$rc" -ne 0 ] || fail "autorun.sh went on without libxkbcommon"
  grep -q "lacks libraries the disk's menu needs: libxkbcommon.so.0\." "$E2E_TMP/missing.err" ||
    fail "the missing library is not named: $(cat "$E2E_TMP/missing.err")"
  [ ! -e "$USERLAND_HOME/.cache/discora-disk" ] || fail "autorun.sh copied the disk although a library is missing"
  rm -rf "$E2E_TMP/stick2"
  pass "Debian 13: a missing library of the disk is named, and nothing is copied"
else
  skipped+=("Debian 13: $USERLAND_SKIP")
fi

USERLAND_HOME="$E2E_TMP/home11"
if make_userland bullseye; then
  export ROOTFS
  rc=0
  in_userland -- sh "$STICK/autorun.sh" 2>"$E2E_TMP/bullseye.err" || rc=$?
  [ "$rc" -ne 0 ] || fail "autorun.sh went on with glibc 2.31"
  grep -q "need the C library (glibc) 2\.35 or later, and this computer has 2\.31\. Debian 12" "$E2E_TMP/bullseye.err" ||
    fail "the refusal does not name both C libraries: $(cat "$E2E_TMP/bullseye.err")"
  [ ! -e "$USERLAND_HOME/.cache/discora-disk" ] || fail "autorun.sh copied the disk on a C library too old"
  ! pgrep -f "$STICK/.*Discora" >/dev/null || fail "a program of the disk started"
  pass "Debian 11: the refusal names both C library versions, and nothing is copied"
else
  skipped+=("Debian 11: $USERLAND_SKIP")
fi

# The same disk on a FAT32 image mounted with fusefat, which checks no permissions.
USERLAND_HOME="$E2E_TMP/home-fat"
make_userland trixie >/dev/null 2>&1 || true
fat="$E2E_TMP/fat"
if [ ! -f "$ROOTFS/.complete" ]; then
  skipped+=("fusefat: no Debian 13 userland")
elif ! command -v fusefat >/dev/null || ! command -v mkfs.vfat >/dev/null; then
  skipped+=("fusefat: fusefat or mkfs.vfat is not installed")
else
  truncate -s 256M "$E2E_TMP/fat.img"
  mkfs.vfat -F 32 "$E2E_TMP/fat.img" >/dev/null || fail "no FAT32 image could be made"
  mkdir -p "$fat"
  if ! fusefat -o rw+ "$E2E_TMP/fat.img" "$fat" >"$E2E_TMP/fusefat.log" 2>&1; then
    skipped+=("fusefat: FUSE mounts are refused here ($(tail -n 1 "$E2E_TMP/fusefat.log"))")
  else
    # Written through fusefat itself, with long names as Linux writes them (a plain
    # write: fusefat refuses what cp tries besides), then mounted read-only as a stick.
    (cd "$STICK" && find . -mindepth 1 -type d) | while read -r d; do mkdir "$fat/$d"; done
    (cd "$STICK" && find . -type f) | while read -r f; do cat "$STICK/$f" > "$fat/$f" || exit 1; done ||
      fail "the disk could not be written to the FAT image"
    fusermount -u "$fat"
    fusefat -o ro,allow_other "$E2E_TMP/fat.img" "$fat" >"$E2E_TMP/fusefat.log" 2>&1 || fail "the FAT image could not be mounted again"
    diff -r "$STICK" "$fat" >/dev/null || fail "the FAT image does not hold the disk as written"
  fi
fi
if mountpoint -q "$fat" 2>/dev/null; then
  trap 'rc=$?; fusermount -u "$fat" 2>/dev/null || umount -l "$fat" 2>/dev/null; (exit $rc); e2e_cleanup' EXIT
  menu_runs "$fat" fatmenu
  click_label "Sunset (full screen)"
  wait_window Glimpo 20 >/dev/null || { cat "$E2E_TMP/fatmenu.err"; fail "Glimpo did not open from the fusefat mount"; }
  key Escape
  wait_gone Glimpo || fail "Escape did not close Glimpo"
  kill "$WATCHED"; how_ended fatmenu 10 >/dev/null
  pass "the disk runs from a fusefat FAT32 mount, Glimpo too"
fi

for s in "${skipped[@]}"; do echo "skipped: $s"; done

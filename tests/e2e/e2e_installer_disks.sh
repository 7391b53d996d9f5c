#!/usr/bin/env bash
# A two-disk installation as Linux mounts the disks: the installer on disk 1 hands over
# to a copy of itself in a private temporary folder; while it asks for disk 2 nothing of
# it is on disk 1, which leaves the drive; disk 2, which shares disk 1's folder names,
# is mounted in its own folder and is the one the files come from.
source "$(dirname "$0")/lib.sh"
start_x 1024x768
copy_disk
export HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/home/.config" XDG_DATA_HOME="$E2E_TMP/home/.local/share"
export TMPDIR="$E2E_TMP/tmp" TARVIK_MOUNT_ROOTS="$E2E_TMP/media"
mkdir -p "$HOME/Desktop" "$TMPDIR" "$TARVIK_MOUNT_ROOTS" "$E2E_TMP/staging/DISK2" "$E2E_TMP/away"
title="Two disks"

disk1="$TARVIK_MOUNT_ROOTS/DISK1"
mv "$DISK" "$disk1"
mkdir -p "$disk1/Data" "$disk1/Extra"
echo one > "$disk1/Data/a.txt"
echo one > "$disk1/Data/only-on-disk-1.txt"
echo one > "$disk1/Extra/x.txt"
printf '%s\r\n' '[general]' "Title=$title" 'Menu Folder=.' 'File Count=2' 'File1=Data\*.*' 'ChangeCD1=1' \
  'File2=\Extra\x.txt' > "$disk1/Tarvik.ini"
disk2="$E2E_TMP/staging/DISK2"
mkdir -p "$disk2/Data" "$disk2/Extra"
echo two > "$disk2/Data/a.txt"
echo two > "$disk2/Data/b.txt"
echo two > "$disk2/Extra/x.txt"

# on_disk1 PID: what of the process lies on disk 1 (program, current folder, open
# files, mapped files), one line each.
on_disk1() {
  local p=/proc/$1 f
  { readlink "$p/exe"; readlink "$p/cwd"
    for f in "$p"/fd/*; do readlink "$f"; done
    awk '$6 ~ /^\// { print $6 }' "$p/maps"
  } 2>/dev/null | grep -F "$disk1/" | sort -u || true
  { readlink "$p/exe"; readlink "$p/cwd"; } 2>/dev/null | grep -Fx "$disk1" || true
}

# Started from the disk, as a file manager runs a disk's autorun.
cd "$disk1"
start_watched tarvik "$disk1/Tarvik"
win=$(wait_window "$title Setup" 30) || fail "no installer window: $(cat "$E2E_TMP/tarvik.err")"
ended=$(how_ended tarvik 10)
[ "$ended" = "exit 0" ] || fail "the installer on disk 1 did not hand over to its copy ($ended)"
pid=$(xdotool getwindowpid "$win")
exe=$(readlink "/proc/$pid/exe")
case "$exe" in "$TMPDIR"/tarvik-*/Tarvik) ;; *) fail "the window's program is $exe, not a temporary copy" ;; esac
copy=$(dirname "$exe")
cd "$E2E_TMP"
pass "the installer runs from a temporary copy of itself"

# The copy is the installer from here on.
TARVIK=$pid TARVIK_WIN=$win
tarvik_accept
prompt=$(wait_window "Disk change" 60) || fail "no disk prompt"
shot "$SUITE_BUILD_DIR/e2e-installer-disks-prompt.png"
busy=$(on_disk1 "$pid")
[ -z "$busy" ] || fail "while the prompt waits the installer keeps disk 1 busy: $busy"
for p in /proc/[0-9]*; do
  [ "$(readlink "$p/exe" 2>/dev/null)" = "$disk1/Tarvik" ] && fail "a process still runs Tarvik from disk 1"
done
pass "nothing of the installer is on disk 1 while it asks for disk 2"

# The user takes disk 1 out and puts disk 2 in; it mounts in a folder of its own.
mv "$disk1" "$E2E_TMP/away/DISK1"
mv "$disk2" "$TARVIK_MOUNT_ROOTS/DISK2"
wait_focus "$prompt" || fail "the disk prompt did not take the focus"
key Return
tarvik_finish "$title"
[ -f "$HOME/Desktop/$title.desktop" ] || fail "no launcher was written"
dest="$HOME/$title"
[ -f "$dest/Discora" ] || fail "disk 1's menu was not installed"
[ "$(cat "$dest/a.txt")" = two ] || fail "a.txt came from disk 1, not from the disk put in"
[ "$(cat "$dest/b.txt")" = two ] || fail "disk 2's other files are missing"
[ ! -e "$dest/only-on-disk-1.txt" ] || fail "disk 1's Data folder was copied instead of disk 2's"
[ "$(cat "$dest/x.txt")" = two ] || fail "the source after the change did not come from disk 2"
pass "the files behind the disk change come from disk 2"
[ ! -e "$copy" ] || fail "the temporary copy $copy is still there"
pass "the temporary copy is gone at the end"

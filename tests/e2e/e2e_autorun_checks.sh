#!/usr/bin/env bash
# autorun.sh where the disk cannot run as it is: without a display, with a C library
# older than the programs need, or with libraries missing it says so (in a dialog with
# a title and wrapped text where a dialog program exists, and on stderr), names every
# missing library, copies nothing and starts nothing; from a medium mounted noexec it
# runs the programs from a private copy below the user's cache folder, the disk's files
# still read from the medium, and renews the copy when another disk is mounted there.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/foreign.sh"
start_x 1024x768
make_stick
export HOME="$E2E_TMP/home" XDG_CACHE_HOME="$E2E_TMP/home/.cache"
mkdir -p "$HOME"
# Stand-ins that record what the script asked of them.
tools="$E2E_TMP/tools"
mkdir -p "$tools"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s/dialog"\n' "$E2E_TMP" > "$tools/zenity"
printf '#!/bin/sh\necho "glibc 2.17"\n' > "$tools/getconf"
chmod +x "$tools/zenity" "$tools/getconf"

# no_menu: the menu did not start.
no_menu() { ! pgrep -f "$E2E_TMP/.*Discora" >/dev/null; }

rc=0
(unset DISPLAY WAYLAND_DISPLAY; PATH="$tools:$PATH" sh "$STICK/autorun.sh") 2>"$E2E_TMP/nodisplay.err" || rc=$?
[ "$rc" -ne 0 ] || fail "autorun.sh went on without a display"
grep -q 'needs a graphical desktop' "$E2E_TMP/nodisplay.err" || fail "no word about the missing display: $(cat "$E2E_TMP/nodisplay.err")"
no_menu || fail "the menu started without a display"
pass "without a display autorun.sh says so and starts nothing"

rc=0
PATH="$tools:$PATH" sh "$STICK/autorun.sh" 2>"$E2E_TMP/oldlibc.err" || rc=$?
[ "$rc" -ne 0 ] || fail "autorun.sh went on with an old C library"
grep -q 'needs a newer Linux.*this computer has 2.17' "$E2E_TMP/oldlibc.err" || fail "no word about the C library: $(cat "$E2E_TMP/oldlibc.err")"
grep -q 'needs a newer Linux' "$E2E_TMP/dialog" || fail "no dialog about the C library"
grep -q -x -- '--title=This disk cannot start' "$E2E_TMP/dialog" || fail "the dialog has no title: $(cat "$E2E_TMP/dialog")"
grep -q -x -- '--width=480' "$E2E_TMP/dialog" || fail "the dialog's text is not given a width to wrap in"
no_menu || fail "the menu started on a C library too old"
pass "with a C library too old autorun.sh says so in a titled dialog and on stderr"

# xmessage shows its text as given: a long line would run off the screen.
only_xmessage="$E2E_TMP/only-xmessage"
mkdir -p "$only_xmessage"
for t in sh uname getconf sed sort cksum cat fold printf dirname ls; do
  p=$(command -v "$t") && ln -sf "$p" "$only_xmessage/$t"
done
ln -sf "$tools/getconf" "$only_xmessage/getconf"
ln -sf "$(command -v xmessage)" "$only_xmessage/xmessage"
start_watched xmessage env PATH="$only_xmessage" sh "$STICK/autorun.sh"
win=$(wait_window "This disk cannot start" 20) || fail "no xmessage dialog with the title"
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" -lt 1024 ] || fail "the xmessage dialog is ${WIDTH} pixels wide: its text runs off the screen"
"$SUITE_BUILD_DIR/tests/xclose" "$win"
[ "$(how_ended xmessage 10)" = "exit 1" ] || fail "autorun.sh did not end after the dialog: $(how_ended xmessage)"
grep -q 'and this computer has 2.17' "$E2E_TMP/xmessage.err" || fail "no word on stderr: $(cat "$E2E_TMP/xmessage.err")"
pass "the xmessage dialog has a title and its text wrapped within the screen"

# Two of the disk's libraries gone, on a desktop that lacks the build's own: both are
# named, in one message, and nothing is copied.
foreign_desktop
rm "$STICK/runtime/lib/libQt6DBus.so.6" "$STICK/runtime/lib/libdouble-conversion.so.3"
rc=0
dialogs="$E2E_TMP/dialogs"
mkdir -p "$dialogs"
cp "$tools/zenity" "$dialogs/"
bwrap "${FOREIGN[@]}" env PATH="$dialogs:$PATH" sh "$STICK/autorun.sh" 2>"$E2E_TMP/missing.err" || rc=$?
[ "$rc" -ne 0 ] || fail "autorun.sh went on without libraries"
for l in libQt6DBus.so.6 libdouble-conversion.so.3; do
  grep -q "lacks libraries the disk's menu needs:.*$l" "$E2E_TMP/missing.err" || fail "$l is not named: $(cat "$E2E_TMP/missing.err")"
done
[ ! -e "$XDG_CACHE_HOME/discora-disk" ] || fail "autorun.sh copied the disk although libraries are missing"
grep -q "libdouble-conversion.so.3" "$E2E_TMP/dialog" || fail "no dialog names the missing libraries"
no_menu || fail "the menu started without its libraries"
pass "every missing library is named, and nothing is copied"
rm -rf "$STICK"
make_stick

# A FUSE mount that shows every file 0644 and checks no permissions (as fusefat's and
# other FAT mounts do): the access test says yes for the menu, exec refuses it, and the
# loader must start it. Run as an ordinary user, for whom the modes count.
lying="$E2E_TMP/lying"
mkdir -p "$lying"
"$SUITE_BUILD_DIR/tests/fatlike" "$STICK" "$lying" 2>"$E2E_TMP/fatlike.err" &
E2E_PIDS+=($!)
if wait_until 10 mountpoint -q "$lying"; then
  lying_state="$E2E_TMP/lying-state"
  start_watched lying env DISCORA_STATE_FILE="$lying_state" \
    bwrap --die-with-parent --unshare-user --uid 1000 --gid 1000 --dev-bind / / sh "$lying/autorun.sh"
  wait_file "$lying_state" 60 || { cat "$E2E_TMP/lying.err"; fail "the menu did not start from a mount whose access test lies"; }
  grep -q "Discora sample disk" "$lying_state" || fail "the menu shows another disk"
  kill "$(pgrep -P "$WATCHED" | head -n1)" 2>/dev/null
  how_ended lying 10 >/dev/null
  fusermount -u "$lying" 2>/dev/null || fusermount3 -u "$lying"
  pass "where the access test says yes and exec refuses, the loader starts the menu"
else
  echo "skipped: no FUSE mount can be made here ($(cat "$E2E_TMP/fatlike.err"))"
fi

# A medium mounted noexec, in a mount namespace of its own.
if ! unshare -m true 2>/dev/null; then
  echo "skipped: the noexec medium needs mount namespaces, which this machine refuses"
  exit 0
fi
medium="$E2E_TMP/medium"
mkdir -p "$medium"
state="$E2E_TMP/state"
start_watched noexec env DISCORA_STATE_FILE="$state" unshare -m sh -c \
  'mount -t tmpfs -o noexec tmpfs "$1" && cp -r "$2"/. "$1" && exec sh "$1/autorun.sh"' sh "$medium" "$STICK"
wait_file "$state" 60 || { cat "$E2E_TMP/noexec.err"; fail "the menu did not start from a noexec medium"; }
# unshare and autorun.sh exec: the watched process is the menu itself.
exe=$(readlink "/proc/$WATCHED/exe")
case $exe in
  "$XDG_CACHE_HOME"/discora-disk/*/disk/Discora) ;;
  *) fail "the menu does not run from a copy below the cache folder: $exe" ;;
esac
[ "$(readlink "${exe%/Discora}/Discora.ini")" = "$medium/Discora.ini" ] ||
  fail "the menu does not read the disk's own file from the medium"
grep -q "Discora sample disk" "$state" || fail "the menu shows another disk"
pass "from a noexec medium the menu runs from a private copy and reads the disk's files"
kill "$WATCHED"
how_ended noexec 10 >/dev/null

# Another disk at the same mount point: its own programs, not the copy of the first.
# Entries named like what the script writes are the disk's own and are left alone.
echo "another disk's runtime" >> "$STICK/runtime/contents.txt"
printf 'keep\n' > "$STICK/Discora.new"
printf 'keep\n' > "$STICK/stamp"
rm -f "$state"
start_watched noexec2 env DISCORA_STATE_FILE="$state" unshare -m sh -c \
  'mount -t tmpfs -o noexec tmpfs "$1" && cp -r "$2"/. "$1" && sh "$1/autorun.sh"; s=$?; cp "$1/Discora.new" "$1/stamp" "$3/"; exit $s' \
  sh "$medium" "$STICK" "$E2E_TMP"
wait_file "$state" 60 || { cat "$E2E_TMP/noexec2.err"; fail "the menu did not start from the second disk"; }
# The inner shell's child, autorun.sh, has become the menu.
menu=$(pgrep -P "$WATCHED" | head -n1)
copy=$(dirname "$(readlink "/proc/$menu/exe")")
cmp -s "$copy/runtime/contents.txt" "$STICK/runtime/contents.txt" || fail "the copy of the first disk's runtime was kept"
[ "$(ls -A "$XDG_CACHE_HOME/discora-disk")" = "$(basename "$(dirname "$copy")")" ] || fail "copies pile up: $(ls -A "$XDG_CACHE_HOME/discora-disk")"
kill "$menu"
how_ended noexec2 10 >/dev/null
[ "$(cat "$E2E_TMP/Discora.new" "$E2E_TMP/stamp")" = "$(printf 'keep\nkeep')" ] || fail "the script wrote into the disk's own files"
pass "another disk at the same mount point is copied afresh, and the disk's files are left alone"

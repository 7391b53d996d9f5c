#!/usr/bin/env bash
# autorun.sh where the disk cannot run as it is: without a display and with a C library
# older than the programs need it says so (in a dialog where a dialog program exists,
# and on stderr) and starts nothing; from a medium mounted noexec it runs the programs
# from a private copy below the user's cache folder, the disk's files still read from
# the medium.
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
no_menu || fail "the menu started on a C library too old"
pass "with a C library too old autorun.sh says so in a dialog and on stderr"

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
  "$XDG_CACHE_HOME"/discora-disk/*/Discora) ;;
  *) fail "the menu does not run from a copy below the cache folder: $exe" ;;
esac
[ "$(readlink "${exe%/Discora}/Discora.ini")" = "$medium/Discora.ini" ] ||
  fail "the menu does not read the disk's own file from the medium"
grep -q "Discora sample disk" "$state" || fail "the menu shows another disk"
pass "from a noexec medium the menu runs from a private copy and reads the disk's files"

#!/usr/bin/env bash
# The stick's disk under a Wayland compositor (weston, headless) on a desktop without
# the build's libraries: the menu and Glimpo come up full screen through the bundled
# Wayland platform plugin.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/foreign.sh"
command -v weston >/dev/null || fail "weston is missing"
make_stick
foreign_desktop
export XDG_RUNTIME_DIR="$E2E_TMP/xdg" HOME="$E2E_TMP/home"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY QT_QPA_PLATFORM
socket=wayland-disk
weston --backend=headless-backend.so --socket="$socket" --width=1024 --height=768 --idle-time=0 \
  >"$E2E_TMP/weston.log" 2>&1 &
E2E_PIDS+=($!)
wait_until 10 test -S "$XDG_RUNTIME_DIR/$socket" || { cat "$E2E_TMP/weston.log"; fail "weston did not start"; }
export WAYLAND_DISPLAY=$socket

state="$E2E_TMP/state"
start_watched menu env SDL_AUDIODRIVER=dummy DISCORA_STATE_FILE="$state" \
  bwrap "${FOREIGN[@]}" sh "$STICK/autorun.sh"
wait_until 30 grep -qs 'painted yes' "$state" || { cat "$E2E_TMP/menu.err"; fail "the menu did not come up under Wayland"; }
grep -q '^window 0 0 1024 768 Discora sample disk$' "$state" || { cat "$state"; fail "the menu does not cover the output"; }
pass "the menu comes up full screen under Wayland"

# Glimpo from the stick, as the menu starts it: its surface asks for full screen and
# the compositor gives it the whole output.
start_watched glimpo env WAYLAND_DEBUG=client bwrap "${FOREIGN[@]}" \
  /lib64/ld-linux-x86-64.so.2 "$STICK/Glimpo" "$STICK/pictures/sunset.jpg"
wait_until 30 grep -qs 'xdg_toplevel@[0-9]*\.configure(1024, 768' "$E2E_TMP/glimpo.err" ||
  { tail -n 20 "$E2E_TMP/glimpo.err"; fail "Glimpo was not given the whole output"; }
grep -q 'xdg_toplevel@[0-9]*\.set_fullscreen' "$E2E_TMP/glimpo.err" || fail "Glimpo did not ask for full screen"
wait_until 10 grep -qs 'wl_surface@[0-9]*\.commit' "$E2E_TMP/glimpo.err" || fail "Glimpo drew nothing"
pass "Glimpo shows its picture full screen under Wayland"

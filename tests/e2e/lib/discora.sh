# Helpers for runs of the menu, Discora: it is started with DISCORA_STATE_FILE naming
# $E2E_STATE, where it writes what its visible page shows ("window X Y W H TITLE",
# "painted yes", "label TAG X Y W H CAPTION", "sound on playing"...).

E2E_STATE="$E2E_TMP/state"

# start_menu PROGRAM [ERRFILE]: starts the menu with a fresh state file; sets MENU (its
# pid). Run it in a subshell's folder with ( cd DIR && start_menu ... ) where it matters.
start_menu() {
  rm -f "$E2E_STATE"
  DISCORA_STATE_FILE="$E2E_STATE" "$1" 2>>"${2:-$E2E_TMP/menu.err}" &
  MENU=$!
  E2E_PIDS+=("$MENU")
}

menu_state() { cat "$E2E_STATE" 2>/dev/null || true; }

# wait_state TEXT [SECONDS]: waits until a line of the state holds this text; shows the
# state when it does not.
wait_state() {
  for _ in $(seq $(( ${2:-15} * 10 ))); do
    grep -q -F -- "$1" "$E2E_STATE" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "--- state:"; menu_state; return 1
}

# label_box CAPTION: "x y w h" of the visible label with this caption.
label_box() {
  local line x y w h
  line=$(grep '^label' "$E2E_STATE" | grep -F -- " $1" | head -n1) || fail "no label '$1' in the menu"
  read -r _ _ x y w h _ <<< "$line"
  echo "$x $y $w $h"
}

# click_label CAPTION: clicks the middle of the visible label with this caption.
click_label() {
  local x y w h
  read -r x y w h < <(label_box "$1")
  click_at $(( x + w / 2 )) $(( y + h / 2 ))
}

# lit CAPTION COLOUR: the label shows pixels of exactly this colour (rrggbb).
lit() {
  local x y w h
  read -r x y w h < <(label_box "$1")
  has_colour "$x" "$y" "$w" "$h" "$2" 2>/dev/null
}

# wait_lit CAPTION COLOUR: the label lights up within a few seconds.
wait_lit() {
  for _ in $(seq 50); do lit "$1" "$2" && return 0; sleep 0.1; done
  return 1
}

# wait_dark CAPTION COLOUR
wait_dark() {
  for _ in $(seq 50); do lit "$1" "$2" || return 0; sleep 0.1; done
  return 1
}

# no_error_box MESSAGE: fails with the message when an error box is up.
no_error_box() {
  if xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1; then
    shot "$SUITE_BUILD_DIR/$E2E_NAME-error.png"; fail "$1"
  fi
}

# The installer driver: Tarvik started from a disk, its proposed folder accepted with
# Enter, its outcome message answered.

# tarvik_start PROGRAM TITLE: starts the installer (watched as "tarvik", stderr in
# $E2E_TMP/tarvik.err) and waits for its window "TITLE Setup"; sets TARVIK (its pid)
# and TARVIK_WIN.
tarvik_start() {
  start_watched tarvik "$1"
  TARVIK=$WATCHED
  TARVIK_WIN=$(wait_window "$2 Setup" 20 "$TARVIK") ||
    fail "no installer window '$2 Setup': $(cat "$E2E_TMP/tarvik.err")"
}

# tarvik_accept: clicks into the folder field and presses Enter, which is Install.
tarvik_accept() {
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$TARVIK_WIN")"
  click_at $(( X + 100 )) $(( Y + 85 ))
  wait_focus "$TARVIK_WIN" || fail "the installer window did not take the focus"
  key Return
}

# tarvik_finish TITLE [SECONDS]: waits for the outcome message (captioned like the
# window), answers it with Enter and waits for the installer to end.
tarvik_finish() {
  local box
  box=$(wait_other_window "$1 Setup" "$TARVIK_WIN" "${2:-60}") ||
    fail "no outcome message: $(cat "$E2E_TMP/tarvik.err")"
  shot "$E2E_TMP/outcome.png"
  wait_focus "$box" || fail "the outcome message did not take the focus"
  key Return
  wait_exit "$TARVIK" 10 || fail "the installer did not end after its outcome message"
}

# tarvik_install PROGRAM TITLE: the whole run, from the start to the outcome message.
tarvik_install() {
  tarvik_start "$1" "$2"
  tarvik_accept
  tarvik_finish "$2"
}

# Shared helpers of the end-to-end scripts: an X server of their own, a copy of the
# sample disk to work in, and small waits that fail loudly instead of hanging.
set -euo pipefail

: "${SUITE_BUILD_DIR:?}" "${SUITE_SOURCE_DIR:?}"
# The programs run on our own X server whatever session the run was started from
# (a Wayland terminal, an offscreen setting left in the environment).
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE DISPLAY
E2E_TMP=$(mktemp -d /tmp/e2e.XXXXXX)
E2E_PIDS=()
E2E_NAME=$(basename "$0" .sh)

e2e_cleanup() {
  local rc=$?
  if [ $rc -ne 0 ] && [ -n "${DISPLAY:-}" ]; then
    import -window root "$E2E_TMP/failure.png" 2>/dev/null &&
      cp "$E2E_TMP/failure.png" "$SUITE_BUILD_DIR/$E2E_NAME-failure.png" 2>/dev/null &&
      echo "screenshot of the failure: $SUITE_BUILD_DIR/$E2E_NAME-failure.png"
  fi
  for p in "${E2E_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  pkill -f "$E2E_TMP" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$E2E_TMP"
  exit $rc
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

# start_x [WxH]: a private X server; sets DISPLAY.
start_x() {
  local size=${1:-1280x800}
  local n
  for n in $(seq 100 160); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then export DISPLAY=":$n"; return 0; fi
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
  done
  fail "no X server could be started"
}

# copy_disk: a private copy of the assembled sample disk in $E2E_TMP/disk.
copy_disk() {
  cp -r "$SUITE_BUILD_DIR/disk" "$E2E_TMP/disk"
  DISK="$E2E_TMP/disk"
}

# wait_window NAME [SECONDS] [PID]: waits until a visible window with this exact title
# exists; prints its id. Gives up at once when the process PID has ended.
wait_window() {
  local name=$1 secs=${2:-10} pid=${3:-} id
  for _ in $(seq $((secs * 10))); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
      echo "the program ended before showing '$name'" >&2
      return 1
    fi
    sleep 0.1
  done
  return 1
}

# wait_gone NAME [SECONDS]
wait_gone() {
  local name=$1 secs=${2:-10}
  for _ in $(seq $((secs * 10))); do
    xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# wait_file PATH [SECONDS]
wait_file() {
  local f=$1 secs=${2:-10}
  for _ in $(seq $((secs * 10))); do [ -s "$f" ] && return 0; sleep 0.1; done
  return 1
}

# wait_exit PID [SECONDS]: waits for a process to end; fails when it does not.
wait_exit() {
  local pid=$1 secs=${2:-10}
  for _ in $(seq $((secs * 10))); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

# start_watched NAME PROGRAM ARGS...: starts the program in the background with its
# stderr in $E2E_TMP/NAME.err; sets WATCHED (its own pid). When it ends, how it ended
# ("exit N" or "signal N") is written to $E2E_TMP/NAME.end.
start_watched() {
  local name=$1; shift
  rm -f "$E2E_TMP/$name.pid" "$E2E_TMP/$name.end"
  perl -e '
    my $base = shift;
    my $pid = fork() // die "fork: $!";
    if ($pid == 0) { open(STDERR, ">", "$base.err"); exec { $ARGV[0] } @ARGV; exit 127; }
    open(my $f, ">", "$base.pid.tmp"); print $f "$pid\n"; close $f; rename("$base.pid.tmp", "$base.pid");
    waitpid($pid, 0);
    open($f, ">", "$base.end.tmp");
    print $f (($? & 127) ? "signal " . ($? & 127) : "exit " . ($? >> 8)), "\n";
    close $f; rename("$base.end.tmp", "$base.end");
  ' "$E2E_TMP/$name" "$@" &
  E2E_PIDS+=($!)
  for _ in $(seq 50); do [ -s "$E2E_TMP/$name.pid" ] && break; sleep 0.1; done
  WATCHED=$(cat "$E2E_TMP/$name.pid") || fail "$name did not start"
  E2E_PIDS+=("$WATCHED")
}

# how_ended NAME [SECONDS]: prints how a watched program ended, once it has.
how_ended() {
  local f="$E2E_TMP/$1.end" secs=${2:-5}
  for _ in $(seq $((secs * 10))); do [ -s "$f" ] && { cat "$f"; return 0; }; sleep 0.1; done
  echo "still running"
}

shot() { import -window root "$1"; }

# The colour of one screen pixel as rrggbb.
pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -n1 | grep -o '#[0-9A-Fa-f]\{6\}' | head -n1 | tr -d '#'
}

# changed_centre BEFORE AFTER MAXWIDTH: the middle ("X Y") of what differs between two
# screenshots of the same top-left area, such as a tray before and after an icon came.
changed_centre() {
  local w h x y
  compare "$1" "$2" -compose src -highlight-color white -lowlight-color black "$E2E_TMP/changed.png" 2>/dev/null || true
  read -r w h x y <<< "$(convert "$E2E_TMP/changed.png" -trim -format '%w %h %X %Y' info:)"
  [ "${w:-0}" -gt 4 ] && [ "${w:-0}" -lt "$3" ] || return 1
  echo "$(( ${x#+} + w / 2 )) $(( ${y#+} + h / 2 ))"
}

# tintora_shows WIN HEX: waits until the colour panel of Tintora's window shows HEX.
tintora_shows() {
  local c X Y
  # The window's own inside, wherever a window manager's frame put it.
  X=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
  Y=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
  for _ in $(seq 20); do
    c=$(pixel $(( X + 45 )) $(( Y + 25 )))
    [ "${c,,}" = "$2" ] && return 0
    sleep 0.1
  done
  echo "the colour panel shows #$c" >&2
  return 1
}

# tintora_takes WIN HEX: types a colour and Enter into Tintora as it stands, nothing
# clicked or selected first; its colour panel must then show the colour.
tintora_takes() {
  xdotool type --delay 30 "$2"
  key Return
  tintora_shows "$1" "$2"
}

# double_click_icon X Y: double-clicks a tray icon and waits for Tintora's window; prints
# its id.
double_click_icon() {
  xdotool mousemove "$1" "$2" click --repeat 2 --delay 120 1
  wait_window Tintora 5 || return 1
  sleep 0.5
}

key() { xdotool key --clearmodifiers "$@"; }
click_at() { xdotool mousemove "$1" "$2" click 1; }

# General helpers of the end-to-end runs: an X server of their own, private copies of
# a disk to work in, and waits on conditions that fail loudly instead of hanging. The
# machine running them may be busy: nothing here waits a fixed time for something to
# happen, it polls for the thing itself.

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

# wait_until SECONDS COMMAND...: runs the command every tenth of a second until it
# succeeds; fails when it has not within the time.
wait_until() {
  local secs=$1 end; shift
  end=$(( $(date +%s%N) / 1000000 + secs * 1000 ))
  while :; do
    "$@" && return 0
    [ $(( $(date +%s%N) / 1000000 )) -lt "$end" ] || return 1
    sleep 0.1
  done
}

# start_x [WxH]: a private X server; sets DISPLAY.
start_x() {
  local size=${1:-1280x800}
  local n
  for n in $(seq 100 160); do
    # A server still closing down (the previous run's) may hold the socket after its lock.
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
      # Answered by our own server, not by one that was there first and is going away.
      if xdpyinfo -display ":$n" >/dev/null 2>&1 \
         && [ "$(tr -d ' ' < "/tmp/.X$n-lock" 2>/dev/null)" = "$XVFB_PID" ]; then
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null
  done
  fail "no X server could be started"
}

# copy_disk: a private copy of the assembled sample disk in $E2E_TMP/disk.
copy_disk() {
  cp -r "$SUITE_BUILD_DIR/disk" "$E2E_TMP/disk"
  DISK="$E2E_TMP/disk"
}

# fixture_disk [VARIANT]: a private copy of the runs' own disk in $E2E_TMP/disk: the
# programs and media of the sample disk with the menu and installer files of
# tests/e2e/disk, which stay put whatever the sample disk becomes. A VARIANT (a folder
# of tests/e2e/disk/variants) lays its files over it.
fixture_disk() {
  [ -d "$SUITE_BUILD_DIR/e2e-disk" ] || fail "the fixture disk was not assembled (build the e2e-disk target)"
  rm -rf "$E2E_TMP/disk"
  cp -r "$SUITE_BUILD_DIR/e2e-disk" "$E2E_TMP/disk"
  DISK="$E2E_TMP/disk"
  if [ -n "${1:-}" ]; then
    [ -d "$SUITE_BUILD_DIR/e2e-disk-variants/$1" ] || fail "no fixture disk variant $1"
    cp -r "$SUITE_BUILD_DIR/e2e-disk-variants/$1/." "$DISK/"
  fi
}

# window_id NAME: the first visible window with this exact title.
window_id() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1
}

# wait_window NAME [SECONDS] [PID]: waits until a visible window with this exact title
# exists; prints its id. Gives up at once when the process PID has ended.
wait_window() {
  local name=$1 secs=${2:-10} pid=${3:-} id
  for _ in $(seq $((secs * 10))); do
    id=$(window_id "$name" || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
      echo "the program ended before showing '$name'" >&2
      return 1
    fi
    sleep 0.1
  done
  return 1
}

# wait_other_window NAME WIN [SECONDS]: waits for a second visible window with this
# exact title besides WIN (a message box captioned like its window); prints its id.
wait_other_window() {
  local name=$1 win=$2 secs=${3:-10} id
  for _ in $(seq $((secs * 10))); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | grep -v -x -- "$win" | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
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

# wait_focus WIN [SECONDS]: waits until the window has the keyboard focus, so that
# what is typed next goes to it.
wait_focus() {
  local win=$1 secs=${2:-10}
  for _ in $(seq $((secs * 10))); do
    [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$win" ] && return 0
    sleep 0.1
  done
  echo "the keyboard focus is on $(xdotool getwindowfocus -f 2>/dev/null), not on $win" >&2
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

# start_session_bus: a D-Bus session bus of the run's own, without service folders, so
# nothing is started on demand; exports DBUS_SESSION_BUS_ADDRESS and a private
# XDG_RUNTIME_DIR (buses that a run starts there go with it).
start_session_bus() {
  mkdir -p "$E2E_TMP/bus" "$E2E_TMP/runtime"
  chmod 700 "$E2E_TMP/runtime"
  cat > "$E2E_TMP/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$E2E_TMP/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --config-file="$E2E_TMP/bus.conf" --nofork --print-address=1 >"$E2E_TMP/bus.address" 2>/dev/null &
  E2E_PIDS+=($!)
  wait_file "$E2E_TMP/bus.address" 10 || true
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$E2E_TMP/bus.address")
  [ -n "$DBUS_SESSION_BUS_ADDRESS" ] || fail "the private session bus did not start"
  export DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$E2E_TMP/runtime"
  unset SESSION_MANAGER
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
  wait_file "$E2E_TMP/$name.pid" 10 || true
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

# wait_pixel_not X Y RRGGBB [SECONDS]: waits until that pixel shows another colour
# (a picture drawn where there was only background).
wait_pixel_not() {
  local x=$1 y=$2 c=${3,,} secs=${4:-10} now
  for _ in $(seq $((secs * 10))); do
    now=$(pixel "$x" "$y")
    [ -n "$now" ] && [ "${now,,}" != "$c" ] && return 0
    sleep 0.1
  done
  return 1
}

# has_colour X Y W H RRGGBB: the colour occurs in that part of the screen.
has_colour() {
  local pixels
  pixels=$(import -window root -crop "$3x$4+$1+$2" -depth 8 txt:-)
  grep -qi "#$5" <<< "$pixels"
}

# grab NAME GEOMETRY: keeps a picture of part of the screen (WxH+X+Y) as
# $E2E_TMP/NAME.png, to compare later pictures with.
grab() { import -window root -crop "$2" +repage "$E2E_TMP/$1.png"; }

# same_pictures A B: the two pictures are equal pixel for pixel.
same_pictures() {
  [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]
}

# wait_settled NAME GEOMETRY [SECONDS]: waits until that part of the screen has been
# painted (it is not black all over, as Xvfb leaves what nobody drew) and stays the
# same between two looks; keeps it as $E2E_TMP/NAME.png.
wait_settled() {
  local name=$1 geom=$2 secs=${3:-15} prev="$E2E_TMP/$1.prev.png"
  rm -f "$prev"
  for _ in $(seq $((secs * 4))); do
    grab "$name" "$geom"
    if [ "$(convert "$E2E_TMP/$name.png" -format '%[fx:maxima.intensity]' info: 2>/dev/null)" != 0 ] &&
       [ -f "$prev" ] && same_pictures "$prev" "$E2E_TMP/$name.png"; then
      return 0
    fi
    cp "$E2E_TMP/$name.png" "$prev"
    sleep 0.25
  done
  return 1
}

# wait_changed NAME GEOMETRY [SECONDS]: waits until that part of the screen differs
# from the picture kept under NAME and has settled again; keeps the new picture as
# $E2E_TMP/NAME.after.png.
wait_changed() {
  local name=$1 geom=$2 secs=${3:-10} now="$E2E_TMP/$1.after.png" prev="$E2E_TMP/$1.after.prev.png"
  rm -f "$prev"
  for _ in $(seq $((secs * 4))); do
    import -window root -crop "$geom" +repage "$now"
    if ! same_pictures "$E2E_TMP/$name.png" "$now"; then
      [ -f "$prev" ] && same_pictures "$prev" "$now" && return 0
      cp "$now" "$prev"
    fi
    sleep 0.25
  done
  return 1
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

key() { xdotool key --clearmodifiers "$@"; }
click_at() { xdotool mousemove "$1" "$2" click 1; }

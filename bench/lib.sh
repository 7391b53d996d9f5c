# Helpers sourced by the benchmark scripts.

# make_startup_disk DIR BUILD: the benchmark's menu
# disk in DIR: 128 outlined items, bullets and a 1920x1080 JPEG background.
make_startup_disk() {
  local disk=$1 build=$2
  mkdir -p "$disk"
  cp "$build/bin/Discora" "$disk/"
  /usr/bin/convert -size 1920x1080 gradient:'#203060'-'#000010' -fill '#405080' \
      -draw 'circle 1500,700 1500,300' -quality 90 "$disk/back.jpg"
  /usr/bin/convert -size 24x24 xc:magenta -fill '#ffcc1d' -draw 'circle 12,12 12,3' -type TrueColor \
      BMP3:"$disk/bullet.bmp"
  {
    printf '[general]\nNumber of items=128\nItems outline=1\nTitle outline=1\nUse bullets=1\n'
    printf 'Transparent bullets=1\nAdjust font size to screen resolution=1\n'
    printf '[images]\nBackground image=back.jpg\nDefault bullet=bullet.bmp\n'
    printf '[captions]\nTitle=Start-up benchmark\nSubtitle=128 outlined items\n'
    printf '[files]\nPlayer=true\n'
    for k in $(seq 128); do printf 'Item%d=item-number-%d.jpg\n' "$k" "$k"; done
  } > "$disk/Discora.ini"
}

# free_display: a display number no X server holds.
free_display() {
  local n
  for n in $(seq 120 199); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then echo ":$n"; return; fi
  done
  return 1
}

# start_xvfb [XVFB_OPTIONS...]: an Xvfb at 1920x1080 on a free display, waited for
# until it takes clients; sets xvfb (its pid, for the caller to kill) and exports DISPLAY.
# -noreset: a benchmark's program is the display's only client, and by default the server
# resets whenever its last client leaves and compiles its keymap again for the next one
# (some 50 ms, charged to whichever program starts next, and longer after one killed than
# after one that quit). A desktop's display never resets while its session runs.
start_xvfb() {
  local display
  display=$(free_display) || { echo "no free X display number" >&2; exit 1; }
  Xvfb "$display" -screen 0 1920x1080x24 -noreset "$@" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=$display
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

# in_session_bus "$0" "$@" (first thing in a benchmark): runs the benchmark again inside
# a D-Bus session of its own when it has none, as every desktop session has. Without a
# bus, Qt's screen-reader bridge has each program look for one by starting dbus-launch,
# a fork of the whole process whose copy-on-write faults the program then pays.
in_session_bus() {
  if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
    # The bus says on stderr that it may not raise its file limit: nothing to read.
    exec dbus-run-session -- bash "$@" 2> >(grep -v 'Failed to set fd limit' >&2)
  fi
}

# Call load_at_start first; machine_load then prints the one-minute load average at the
# start and at the end of the run and the core count, and says plainly when the start was
# above half a core per core (or the end, beyond the run's own core): timings stretched by
# other work are no quiet figure.
load_at_start() { bench_load_start=$(cut -d' ' -f1 /proc/loadavg); }
machine_load() {
  local start=${bench_load_start:-} end cores
  end=$(cut -d' ' -f1 /proc/loadavg)
  cores=$(nproc)
  [ -n "$start" ] || start=$end
  echo "load average ${start} at the start, ${end} at the end, on ${cores} cores"
  # The run itself keeps about one core busy, so the end may stand one higher.
  awk -v s="$start" -v e="$end" -v c="$cores" 'BEGIN { if (s > 0.5 * c || e > 0.5 * c + 1)
    print "NOT A QUIET FIGURE: the load was above half a core per core; read these figures as loaded ones" }'
}

# Shared helpers of the end-to-end scripts: an X server of their own, a copy of the
# sample disk to work in, and small waits that fail loudly instead of hanging.
set -euo pipefail

: "${SUITE_BUILD_DIR:?}" "${SUITE_SOURCE_DIR:?}"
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

# wait_window NAME [SECONDS]: waits until a visible window with this exact title exists;
# prints its id.
wait_window() {
  local name=$1 secs=${2:-15} id
  for _ in $(seq $((secs * 10))); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n1 || true)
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

shot() { import -window root "$1"; }

# The colour of one screen pixel as rrggbb.
pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -n1 | grep -o '#[0-9A-Fa-f]\{6\}' | head -n1 | tr -d '#'
}

key() { xdotool key --clearmodifiers "$@"; }
click_at() { xdotool mousemove "$1" "$2" click 1; }

# Helpers of the runs in real other userlands: a minimal Debian made with debootstrap
# from the archive this machine's apt uses, holding only the base the disk leaves to
# the machine, kept under the user's cache folder so later runs reuse it. Sourced
# after lib.sh. debootstrap needs root (or sudo without a password); the disk runs
# inside as uid 1000.

USERLAND_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/discora-tests"

# The base a desktop has and the disk does not carry: X11 and xcb core, GL and EGL
# (without libopengl0), Wayland's client libraries, fonts and shaping, GLib, D-Bus and
# the sound servers' client libraries (without JACK). Package names differ by suite.
userland_packages() {
  local common="libx11-6 libx11-xcb1 libxcb1 libxau6 libxdmcp6 libxext6 libxrender1 libice6 libsm6
    libgl1 libegl1 libgbm1 libdrm2 libvulkan1 libwayland-client0 libwayland-cursor0 libwayland-egl1
    libfontconfig1 libfreetype6 libharfbuzz0b libexpat1 zlib1g libdbus-1-3 libsystemd0 libudev1 libpulse0"
  case $1 in
    trixie)   echo $common libglib2.0-0t64 libpng16-16t64 libasound2t64 ;;
    bullseye) echo $common libglib2.0-0 libpng16-16 libasound2 ;;
    *) fail "no package list for $1" ;;
  esac
}

# userland_mirror: the Debian archive this machine's apt uses.
userland_mirror() {
  local m
  m=$(grep -h -o -E 'https?://[^ ]*/debian/?( |$)' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null |
      grep -v security | head -n1 | tr -d ' ')
  echo "${m:-http://deb.debian.org/debian}"
}

# make_userland SUITE: sets ROOTFS, the userland for SUITE, made once per suite and
# package list. Returns 1 (with USERLAND_SKIP set) when the archive cannot be reached.
make_userland() {
  local suite=$1 pkgs key tmp mirror
  pkgs=$(userland_packages "$suite")
  key=$(printf '%s\n' "$suite" $pkgs | sort | sha256sum | cut -c1-12)
  ROOTFS="$USERLAND_CACHE/$suite-$key"
  [ -f "$ROOTFS/.complete" ] && return 0
  command -v debootstrap >/dev/null || fail "debootstrap is not installed (scripts/packages.txt)"
  mirror=$(userland_mirror)
  if ! curl -s -f -o /dev/null --max-time 20 "$mirror/dists/$suite/Release"; then
    USERLAND_SKIP="the archive $mirror cannot be reached for $suite"
    return 1
  fi
  mkdir -p "$USERLAND_CACHE"
  # Made beside its final place and moved there whole: an interrupted run leaves no
  # half userland that a later run would take for made.
  tmp=$(mktemp -d "$USERLAND_CACHE/.make-$suite.XXXXXX")
  echo "making a minimal Debian $suite in $ROOTFS (once; it takes a few minutes)" >&2
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo -n)
  if ! "${sudo[@]}" debootstrap --variant=minbase --include="$(echo $pkgs | tr ' ' ,)" "$suite" "$tmp" "$mirror" \
       >"$tmp.log" 2>&1; then
    tail -n 20 "$tmp.log" >&2
    "${sudo[@]}" rm -rf "$tmp"
    fail "debootstrap of $suite failed (log above)"
  fi
  rm -f "$tmp.log"
  if [ -f "$ROOTFS/.complete" ]; then
    # Another run made it meanwhile, and may be using it.
    "${sudo[@]}" rm -rf "$tmp"
    return 0
  fi
  "${sudo[@]}" rm -rf "$tmp/var/cache/apt/archives"/*.deb
  "${sudo[@]}" touch "$tmp/.complete"
  "${sudo[@]}" rm -rf "$ROOTFS"
  mv "$tmp" "$ROOTFS"
}

# in_userland [BWRAP-ARGS...] -- COMMAND...: runs COMMAND in $ROOTFS as uid 1000 with
# the home $USERLAND_HOME (at /home/user), a session's runtime folder, /tmp the host's
# (the X server's socket and the runs' files), and the host's /dev and /proc.
in_userland() {
  local extra=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do extra+=("$1"); shift; done
  shift
  mkdir -p "$USERLAND_HOME"
  bwrap --die-with-parent --unshare-user --uid 1000 --gid 1000 \
    --ro-bind "$ROOTFS" / --dev /dev --proc /proc --bind /tmp /tmp \
    --tmpfs /home --bind "$USERLAND_HOME" /home/user --setenv HOME /home/user --setenv USER user \
    --setenv PATH /usr/local/bin:/usr/bin:/bin --setenv LANG C.UTF-8 \
    --unsetenv XDG_CONFIG_HOME --unsetenv XDG_DATA_HOME --unsetenv XDG_CACHE_HOME \
    --tmpfs /run --dir /run/user/1000 --chmod 0700 /run/user/1000 --setenv XDG_RUNTIME_DIR /run/user/1000 \
    --unsetenv LD_LIBRARY_PATH --unsetenv QT_PLUGIN_PATH \
    "${extra[@]}" "$@"
}

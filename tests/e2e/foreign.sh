# Helpers of the portable-disk runs: a stick as FAT keeps a disk, and a sandbox that
# looks like a desktop which never had the build's libraries. Sourced after lib.sh.

# make_stick [VARIANT]: the assembled disk as a FAT stick holds it, in $E2E_TMP/stick:
# every file mode 0644, no links. With a VARIANT of the runs' fixture disk, the disk
# keeps its programs, runtime and autorun.sh but takes the fixture's menu and installer
# files with the variant's laid over them. Sets STICK.
make_stick() {
  STICK="$E2E_TMP/stick"
  cp -r "$SUITE_BUILD_DIR/disk" "$STICK"
  if [ -n "${1:-}" ]; then
    [ -d "$SUITE_BUILD_DIR/e2e-disk-variants/$1" ] || fail "no fixture disk variant $1"
    cp "$SUITE_BUILD_DIR/e2e-disk/Discora.ini" "$SUITE_BUILD_DIR/e2e-disk/Tarvik.ini" "$STICK/"
    cp -r "$SUITE_BUILD_DIR/e2e-disk-variants/$1/." "$STICK/"
  fi
  [ -z "$(find "$STICK" -type l)" ] || fail "the disk holds symbolic links"
  find "$STICK" -type f -exec chmod 0644 {} +
  find "$STICK" -type d -exec chmod 0755 {} +
}

# foreign_desktop: sets FOREIGN, the bubblewrap arguments of a machine without the
# build's Qt, ICU, libjpeg-turbo, SDL2, SDL2_mixer and FluidSynth libraries (nor the
# helper libraries the disk bundles), Qt's plugins, sound fonts, Liberation and
# Comfortaa fonts. Everything else, the X server's socket included, is the machine's.
foreign_desktop() {
  local lib=/usr/lib/x86_64-linux-gnu f d
  local hidden=("$lib"/libQt6* "$lib"/libicu* "$lib"/libjpeg* "$lib"/libturbojpeg* "$lib"/libSDL2*
                "$lib"/libfluidsynth*)
  for f in "$SUITE_BUILD_DIR"/disk/runtime/lib/*; do
    [ -e "$lib/${f##*/}" ] && hidden+=("$lib/${f##*/}")
  done
  FOREIGN=(--die-with-parent --dev-bind / /)
  # A library read as /dev/null is no library: the loader looks no further.
  for f in "${hidden[@]}"; do
    [ -e "$f" ] && FOREIGN+=(--ro-bind /dev/null "$(readlink -f "$f")")
  done
  for d in "$lib/qt6" /usr/share/sounds/sf2 /usr/share/soundfonts /usr/share/fonts/truetype/liberation \
           /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/comfortaa; do
    [ -d "$d" ] && FOREIGN+=(--tmpfs "$d")
  done
  # The sandbox must really lack them: the build's own programs cannot start there.
  if bwrap "${FOREIGN[@]}" "$SUITE_BUILD_DIR/bin/Glimpo" >/dev/null 2>"$E2E_TMP/foreign.err"; then
    fail "the build's programs still start in the sandbox"
  fi
  grep -q 'libQt6' "$E2E_TMP/foreign.err" || fail "the sandbox hides Qt in another way: $(cat "$E2E_TMP/foreign.err")"
  ! bwrap "${FOREIGN[@]}" fc-list | grep -q -i -E 'liberation|comfortaa' || fail "the sandbox still has the fonts"
}

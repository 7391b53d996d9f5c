#!/usr/bin/env bash
# Glimpo started by hand, straight from a shell rather than from the menu, many times
# while every core is kept busy: on good pictures it shows its window and ends on
# Escape; on damaged bitmaps it shows the "Error" box, then ends on Escape as well.
# It never dies of a signal and Qt never takes another thread for its main one. Its
# early decode races the making of the application, so faults there show only now and
# then, hence the many starts on a busy machine.
# E2E_GLIMPO names another build of the viewer to run, such as a sanitizer build.
source "$(dirname "$0")/lib.sh"
start_x 1024x768
fixture_disk
glimpo=${E2E_GLIMPO:-$DISK/Glimpo}
pics="$E2E_TMP/pictures"
mkdir -p "$pics"
cp "$DISK/pictures/sunset.jpg" "$DISK/pictures/shapes.bmp" "$pics/"

# bitmap FILE BITS PLANES COMPRESSION COLOURS [DATA]: a 16 x 16 Windows bitmap with an
# info header saying so and a palette of 2^BITS grey entries (none past 8 bits), then
# the pixel data given in hex (by default all of it, zeros).
bitmap() {
  perl -e '
    my ($file, $bits, $planes, $comp, $colours, $data) = @ARGV;
    my $pal = $bits <= 8 ? join("", map { pack("C4", $_, $_, $_, 0) } map { int($_ * 255 / ((1 << $bits) - 1)) } 0 .. (1 << $bits) - 1) : "";
    $data = defined $data ? pack("H*", $data) : "\0" x (16 * int((16 * $bits + 31) / 32) * 4);
    my $offset = 54 + length $pal;
    my $info = pack("V l< l< v v V V l< l< V V", 40, 16, 16, $planes, $bits, $comp, length $data, 2835, 2835, $colours, 0);
    open(my $f, ">:raw", $file) or die "$file: $!";
    print $f "BM", pack("V v v V", $offset + length $data, 0, 0, $offset), $info, $pal, $data;
  ' "$@"
}
bitmap "$pics/bad-bit-count.bmp" 8 1 0 0
perl -0777 -pi -e 'substr($_, 28, 2) = pack("v", 7)' "$pics/bad-bit-count.bmp"
bitmap "$pics/bad-planes.bmp" 8 0 0 0
# Run-length data whose literal run of 200 pixels is cut short by the file's end.
bitmap "$pics/bad-rle.bmp" 8 1 1 0 040100c80102
bitmap "$pics/bad-palette-size.bmp" 8 1 0 300
good=("$pics/sunset.jpg" "$pics/shapes.bmp")
damaged=("$pics/bad-bit-count.bmp" "$pics/bad-planes.bmp" "$pics/bad-rle.bmp" "$pics/bad-palette-size.bmp")

# Every core busy, as on the machine where the faults showed.
for _ in $(seq "$(nproc)"); do
  ( while :; do :; done ) &
  E2E_PIDS+=($!)
done

# by_hand RUN PICTURE DAMAGED: one start, from the shell, closed with Escape.
by_hand() {
  local run=$1 picture=$2 damaged=$3 name="glimpo$1" box win ended
  start_watched "$name" "$glimpo" "$picture"
  local what="run $run ($(basename "$picture"))"
  if [ "$damaged" = 1 ]; then
    box=$(wait_window Error 30 "$WATCHED") || fail "$what: no error box: $(how_ended "$name" 1) $(cat "$E2E_TMP/$name.err")"
    wait_focus "$box" 30 || fail "$what: the error box did not take the focus"
    key Return
    wait_gone Error 30 || fail "$what: the error box did not close"
  fi
  win=$(wait_window Glimpo 30 "$WATCHED") || fail "$what: no window: $(how_ended "$name" 1) $(cat "$E2E_TMP/$name.err")"
  # A closed box leaves the focus to the window manager, and there is none: give it
  # back to the viewer as one would.
  [ "$damaged" = 1 ] && xdotool windowfocus "$win" 2>/dev/null
  wait_focus "$win" 30 || fail "$what: the viewer did not take the focus"
  key Escape
  wait_exit "$WATCHED" 30 || fail "$what: Escape did not close the viewer: $(cat "$E2E_TMP/$name.err")"
  ended=$(how_ended "$name")
  [ "$ended" = "exit 0" ] || fail "$what: the viewer ended by $ended: $(cat "$E2E_TMP/$name.err")"
  ! grep -q 'not created in the main() thread' "$E2E_TMP/$name.err" ||
    fail "$what: Qt took another thread for its main one"
}

runs=${VIEWER_RUNS:-30}
for run in $(seq "$runs"); do
  # Good and damaged pictures in turn: a third good, two thirds damaged.
  if [ $(( run % 3 )) = 0 ]; then
    by_hand "$run" "${good[$(( run / 3 % ${#good[@]} ))]}" 0
  else
    by_hand "$run" "${damaged[$(( run % ${#damaged[@]} ))]}" 1
  fi
done
pass "Glimpo started by hand $runs times on a busy machine closes on Escape, damaged bitmaps with the error box"

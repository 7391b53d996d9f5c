#!/usr/bin/env bash
# On a screen with a scale factor of 2, a picture stretched over the whole screen is
# decoded for the screen's device pixels: a 3840x2160 JPEG of fine noise shows exactly
# what libjpeg decodes at half size, pixel for pixel. Decoded for the logical size
# (a quarter) and then enlarged, it would come out blurred. The menu's background and
# Glimpo's stretched picture alike.
source "$(dirname "$0")/lib.sh"
start_x 1920x1080
export QT_SCALE_FACTOR=2
copy_disk
pic="$DISK/fine.jpg"
convert -size 960x540 xc:gray +noise Random -scale 400% -attenuate 2 +noise Gaussian -quality 95 "$pic"
djpeg -scale 1/2 -dct int -outfile "$E2E_TMP/half.ppm" "$pic"
# A part of the screen that neither the menu's labels nor the viewer's buttons reach.
part=600x300+40+400
convert "$E2E_TMP/half.ppm" -crop "$part" +repage "$E2E_TMP/expected.png"

cat > "$DISK/Discora.ini" <<'INI'
[general]
Number of items=1
Expand background image=1
[images]
Background image=fine.jpg
[captions]
Title=T
Item1=x
[files]
Item1=LNK:x
INI
start_menu "$DISK/Discora"
wait_state 'painted yes' 30 || fail "the menu did not paint"
wait_settled menu "$part" || fail "the menu's background did not settle"
same_pictures "$E2E_TMP/menu.png" "$E2E_TMP/expected.png" ||
  fail "the menu's background is not the picture decoded for device pixels ($(compare -metric AE "$E2E_TMP/menu.png" "$E2E_TMP/expected.png" null: 2>&1) pixels differ)"
pass "the menu's stretched background is sharp at a scale factor of 2"
kill "$MENU"; wait "$MENU" 2>/dev/null || true

start_watched glimpo "$DISK/Glimpo" "$pic"
wait_window Glimpo 30 "$WATCHED" >/dev/null || fail "no Glimpo window"
wait_settled glimpo "$part" || fail "Glimpo's picture did not settle"
same_pictures "$E2E_TMP/glimpo.png" "$E2E_TMP/expected.png" ||
  fail "Glimpo's stretched picture is not the picture decoded for device pixels ($(compare -metric AE "$E2E_TMP/glimpo.png" "$E2E_TMP/expected.png" null: 2>&1) pixels differ)"
pass "Glimpo's stretched picture is sharp at a scale factor of 2"

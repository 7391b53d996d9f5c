# Helpers for runs of the colour tool, Tintora, and the trays that host its icon.

# tintora_shows WIN HEX: waits until the colour panel of Tintora's window shows HEX.
tintora_shows() {
  local c X Y
  # The window's own inside, wherever a window manager's frame put it.
  X=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
  Y=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
  for _ in $(seq 50); do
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
  wait_focus "$1" || return 1
  xdotool type --delay 30 "$2"
  key Return
  tintora_shows "$1" "$2"
}

# double_click_icon X Y: double-clicks a tray icon and waits for Tintora's window to
# show with the keyboard focus; prints its id.
double_click_icon() {
  local win
  xdotool mousemove "$1" "$2" click --repeat 2 --delay 120 1
  win=$(wait_window Tintora 10) || return 1
  wait_focus "$win" || return 1
  echo "$win"
}

# find_icon EMPTY GEOMETRY MAXWIDTH [SECONDS]: waits until an icon is drawn on a tray
# that looked like the picture EMPTY (of that part of the screen) and stays put; prints
# its middle ("X Y").
find_icon() {
  local empty=$1 geom=$2 max=$3 secs=${4:-15} now="$E2E_TMP/tray-now.png" at last=
  for _ in $(seq $((secs * 4))); do
    import -window root -crop "$geom" +repage "$now"
    if at=$(changed_centre "$empty" "$now" "$max"); then
      [ "$at" = "$last" ] && { echo "$at"; return 0; }
      last=$at
    fi
    sleep 0.25
  done
  return 1
}

# below_tray X SCREENWIDTH TRAYHEIGHT: the part of the screen below a tray at the top
# where a menu of the icon at X opens, as WxH+X+Y.
below_tray() {
  local x0=$(( $1 > 400 ? $1 - 400 : 0 ))
  echo "$(( $2 - x0 ))x400+$x0+$(( $3 + 2 ))"
}

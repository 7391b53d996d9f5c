#!/usr/bin/env bash
# The colour tool on a tray that hosts icons over D-Bus (StatusNotifierItem), as Xfce,
# Plasma, LXQt and GNOME's extension do: Xfce's own panel with its tray, on a session
# bus of the test's own where nothing else can be started. A colour is typed at once,
# closing the window hides it, a double click on the icon brings it back with the focus
# in the hex field, and Exit from the menu the panel draws ends the program and takes
# the icon away.
source "$(dirname "$0")/lib.sh"
for tool in xfce4-panel xfwm4 dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
xfconfd=$(ls /usr/lib/*/xfce4/xfconf/xfconfd 2>/dev/null | head -n1)
[ -x "$xfconfd" ] || fail "xfconfd is not installed"
start_x 1024x768

start_session_bus
mkdir -p "$E2E_TMP/config/xfce4/xfconf/xfce-perchannel-xml"
export XDG_CONFIG_HOME="$E2E_TMP/config" XDG_CACHE_HOME="$E2E_TMP/cache" XDG_DATA_HOME="$E2E_TMP/data"
export XDG_RUNTIME_DIR="$E2E_TMP/runtime" NO_AT_BRIDGE=1 GTK_A11Y=none GIO_USE_VFS=local

# One panel along the top holding only the tray.
cat > "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml" <<'CONF'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="32"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
CONF
"$xfconfd" >/dev/null 2>&1 &
E2E_PIDS+=($!)
xfwm4 --compositor=off >/dev/null 2>&1 &
E2E_PIDS+=($!)
xfce4-panel --disable-wm-check >"$E2E_TMP/panel.log" 2>&1 &
E2E_PIDS+=($!)

sni() { # PROPERTY: a property of the panel's StatusNotifierWatcher
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher "string:$1" 2>/dev/null
}
sni_has() { sni "$1" | grep -q -- "$2"; } # PROPERTY TEXT
sni_gone() { ! sni_has RegisteredStatusNotifierItems 'string "'; }
panel_is_empty() { grab after 1024x40+0+0; same_pictures "$E2E_TMP/empty-panel.png" "$E2E_TMP/after.png"; }
wait_until 20 sni_has IsStatusNotifierHostRegistered 'boolean true' ||
  { cat "$E2E_TMP/panel.log"; fail "the panel's tray did not come up"; }
# The host registers before the panel is drawn: the empty panel is what shows once the
# panel's window has painted and stays as it is.
wait_until 20 xdotool search --onlyvisible --class xfce4-panel >/dev/null || fail "the panel has no window"
wait_settled empty-panel 1024x40+0+0 20 || fail "the panel was not painted"

start_watched tintora "$SUITE_BUILD_DIR/bin/Tintora"
tool=$WATCHED
win=$(wait_window Tintora 10 "$tool") || fail "no Tintora window"
wait_until 10 sni_has RegisteredStatusNotifierItems 'string "' ||
  fail "Tintora's icon was not registered with the panel"

# Where the icon is: what changed on the panel since it was empty, once it stays put.
icon=$(find_icon "$E2E_TMP/empty-panel.png" 1024x40+0+0 100 20) || fail "the icon was not found on the panel"
read -r ix iy <<< "$icon"
shot "$SUITE_BUILD_DIR/e2e-tray-xfce.png"
pass "Tintora's icon is on the panel's tray at $ix,$iy"

# The focus is in the hex field with its text selected: typing replaces it.
tintora_takes "$win" ff8000 || fail "typing a colour at start did not replace the old one"
pass "a colour typed at start replaces the old one without selecting it first"

"$SUITE_BUILD_DIR/tests/xclose" "$win"
wait_gone Tintora 5 || fail "closing did not hide the window"
kill -0 "$tool" || fail "closing the window ended the program"

win=$(double_click_icon "$ix" "$iy") || fail "a double click on the icon did not bring the window back"
tintora_takes "$win" 0000ff || fail "after the double click the focus was not in the hex field, all selected"
pass "a double click on the icon shows the window with the focus in the hex field"

# The panel draws the program's own menu; Exit is its last entry.
below=$(below_tray "$ix" 1024 32)
grab below-panel "$below"
xdotool mousemove "$ix" "$iy" click 3
wait_changed below-panel "$below" || fail "the panel did not open the icon's menu"
shot "$SUITE_BUILD_DIR/e2e-tray-xfce-menu.png"
cp "$E2E_TMP/below-panel.after.png" "$E2E_TMP/menu-open.png"
key Up
wait_changed menu-open "$below" 5 || fail "Up did not move to the menu's last entry"
key Return
wait_exit "$tool" 5 || fail "Exit from the panel's menu did not end the program"
[ "$(how_ended tintora)" = "exit 0" ] || fail "Tintora ended with $(how_ended tintora)"
wait_until 5 sni_gone || fail "the icon stayed registered after the program ended"
grab after 1024x40+0+0
wait_until 5 panel_is_empty ||
  fail "the icon is still drawn on the panel ($(compare -metric AE "$E2E_TMP/empty-panel.png" "$E2E_TMP/after.png" null: 2>&1) pixels differ)"
pass "Exit from the panel's menu ends the program and the icon goes"

#!/usr/bin/env bash
# Shows that the Windows toolchain works: cross-builds the small window and QtTest suite
# of tests/windows-smoke with it and runs both under Wine on a private Xvfb display.
# The window must show and paint (a screenshot is checked and kept) and end on a click;
# the suite must pass. Makes the toolchain first when the cache lacks it.
#
# Environment: SMOKE_DIR (where the build, the programs, the reports and the screenshot
# go; default a new folder under /tmp), WINEPREFIX (default a prefix of its own in the
# toolchain's cache folder, made on the first run).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
say() { printf '[windows-smoke] %s\n' "$*"; }
fail() { say "FAILED: $*" >&2; exit 1; }

toolchain=$("$top/scripts/windows-toolchain.sh" | tail -n 1)
prefix=$(dirname "$toolchain")
triplet=x86_64-w64-mingw32
out=${SMOKE_DIR:-$(mktemp -d /tmp/windows-smoke-XXXXXX)}
mkdir -p "$out"
say "toolchain: $prefix"

say "cross-building tests/windows-smoke"
cmake -S "$top/tests/windows-smoke" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" >"$out/configure.log" 2>&1 ||
  { tail -n 30 "$out/configure.log" >&2; fail "configure"; }
cmake --build "$out/build" >"$out/build.log" 2>&1 || { tail -n 30 "$out/build.log" >&2; fail "build"; }

# What has to travel with the programs: the MinGW runtime, the libraries and the
# windows platform plug-in (looked for in platforms/ beside the program).
app=$out/app
rm -rf "$app"
mkdir -p "$app/platforms"
cp "$out/build/smoke_window.exe" "$out/build/tst_smoke.exe" "$app/"
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  cp "$("$triplet-g++-posix" -print-file-name="$dll")" "$app/"
done
cp "$prefix"/bin/{Qt6Core,Qt6Gui,Qt6Widgets,Qt6Test,libjpeg-62,SDL2,SDL2_mixer}.dll "$app/"
cp "$prefix/plugins/platforms/qwindows.dll" "$app/platforms/"
say "travels with the programs: $(cd "$app" && find . -name '*.dll' | sed 's|^\./||' | sort | tr '\n' ' ')"
say "  ($(du -sh "$app" | cut -f1) with both programs)"

# --- Wine on a private display --------------------------------------------------------
export WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/discora-windows/wine-smoke}
export WINEDEBUG=-all
# No Mono or Gecko installer dialogues while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
Xvfb -displayfd 3 -screen 0 1024x600x24 -nolisten tcp 3>"$out/display" 2>/dev/null &
xvfb=$!
cleanup() {
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$out/display")
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  say "making the Wine prefix $WINEPREFIX (once)"
  wineboot --init >"$out/wineboot.log" 2>&1
  wineserver -w
fi

# --- the window -----------------------------------------------------------------------
say "window: starting under Wine"
wine "$app/smoke_window.exe" >"$out/window.log" 2>&1 &
window=$!
wid=""
for _ in $(seq 60); do
  wid=$(xdotool search --onlyvisible --name '^windows-smoke$' 2>/dev/null | head -n 1) || true
  [ -n "$wid" ] && break
  sleep 0.5
done
[ -n "$wid" ] || fail "the window did not show (log: $out/window.log)"
sleep 1
import -window root "$out/window.png"
# Wine places the client area where the program asked (100,100) below its own frame;
# read the colours through the window's own geometry.
eval "$(xdotool getwindowgeometry --shell "$wid")"
pixel() { convert "$out/window.png" -format "%[hex:p{$1,$2}]" info: | cut -c1-6; }
back=$(pixel $((X + 20)) $((Y + 20)))
square=$(pixel $((X + 100)) $((Y + 100)))
[ "$back" = 2060A0 ] && [ "$square" = F0C020 ] ||
  fail "the window is not painted as drawn: background $back, square $square ($out/window.png)"
say "window: shows and paints right (screenshot $out/window.png)"
xdotool mousemove --window "$wid" 320 200 click 1
for _ in $(seq 40); do kill -0 "$window" 2>/dev/null || break; sleep 0.25; done
kill -0 "$window" 2>/dev/null && fail "a click did not end the window"
wait "$window" || fail "the window ended with status $?"
say "window: a click ended it"

# --- the QtTest suite -----------------------------------------------------------------
# Under Wine QtTest's report reaches no console: it goes to files.
report=$(winepath -w "$out/tst_smoke.txt")
junit=$(winepath -w "$out/tst_smoke.xml")
status=0
wine "$app/tst_smoke.exe" -o "$report,txt" -o "$junit,junitxml" >"$out/tst.log" 2>&1 || status=$?
cat "$out/tst_smoke.txt" 2>/dev/null || true
[ "$status" -eq 0 ] && grep -q '^Totals: [0-9]* passed, 0 failed' "$out/tst_smoke.txt" ||
  fail "the test suite under Wine (status $status; $out/tst_smoke.txt)"
say "QtTest suite: passed ($(grep '^Totals' "$out/tst_smoke.txt"))"
say "all good; everything is in $out"

#!/usr/bin/env bash
# cmake --install puts the four programs, a launcher and an icon for each, and the
# sample disk in the usual places under the prefix; the launchers name that prefix.
source "$(dirname "$0")/lib.sh"
prefix="$E2E_TMP/prefix"
cmake --install "$SUITE_BUILD_DIR" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for p in Discora Glimpo Tintora Tarvik; do
  [ -x "$prefix/bin/$p" ] || fail "bin/$p is not installed"
done
for n in discora glimpo tintora tarvik; do
  entry="$prefix/share/applications/$n.desktop"
  [ -f "$entry" ] || fail "no $n.desktop"
  grep -q '^\[Desktop Entry\]$' "$entry" || fail "$n.desktop has no [Desktop Entry]"
  grep -q "^Icon=$n\$" "$entry" || fail "$n.desktop names no icon"
  [ -f "$prefix/share/icons/hicolor/64x64/apps/$n.png" ] || fail "no icon for $n"
  grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$n.svg" 2>/dev/null || fail "no scalable icon for $n"
  exe=$(sed -n 's/^Exec="\([^"]*\)".*/\1/p' "$entry")
  [ -x "$exe" ] || fail "$n.desktop starts '$exe', which is not an installed program"
done
[ -f "$prefix/share/discora/sample-disk/Discora.ini" ] || fail "the sample disk is not installed"
pass "programs, launchers, icons and sample disk installed under the prefix"
meta="$prefix/share/metainfo/org.discora.Discora.metainfo.xml"
[ -f "$meta" ] || fail "no AppStream metainfo installed"
appstreamcli validate --no-net "$meta" >"$E2E_TMP/meta.out" 2>&1 || { cat "$E2E_TMP/meta.out"; fail "the metainfo is not valid"; }
pass "AppStream metainfo installed and valid"

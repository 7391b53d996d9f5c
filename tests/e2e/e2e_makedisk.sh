#!/usr/bin/env bash
# The authors' command as cmake --install puts it: it makes a disk from a content
# folder, refuses content with errors, and writes an ISO image whose files keep their
# modes (Rock Ridge), carry Joliet names and the menu's title as volume label.
source "$(dirname "$0")/lib.sh"
prefix="$E2E_TMP/prefix"
cmake --install "$SUITE_BUILD_DIR" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
make="$prefix/bin/discora-makedisk"
[ -x "$make" ] || fail "discora-makedisk is not installed"
content="$E2E_TMP/content"
cp -r "$SUITE_BUILD_DIR/disk-content" "$content"

"$make" --iso "$E2E_TMP/disk.iso" "$content" "$E2E_TMP/out" >"$E2E_TMP/make.out" 2>&1 ||
  { cat "$E2E_TMP/make.out"; fail "discora-makedisk refused the sample content"; }
for p in Discora Glimpo Tintora Tarvik; do [ -x "$E2E_TMP/out/$p" ] || fail "$p is missing from the disk"; done
[ -f "$E2E_TMP/out/runtime/lib/libQt6Core.so.6" ] || fail "the runtime is missing from the disk"
cmp -s "$content/Discora.ini" "$E2E_TMP/out/Discora.ini" || fail "the content was not copied"
pass "discora-makedisk makes a disk from a content folder"

xorriso -indev "$E2E_TMP/disk.iso" -pvd_info 2>/dev/null | grep -q '^Volume Id *: DISCORA_SAMPLE_DISK$' ||
  fail "the image is not labelled with the menu's title"
xorriso -indev "$E2E_TMP/disk.iso" -find / -exec lsdl 2>/dev/null > "$E2E_TMP/iso.list"
grep -q "^-rwxr-xr-x .* '/Discora'\$" "$E2E_TMP/iso.list" || { grep Discora "$E2E_TMP/iso.list"; fail "the menu is not executable on the image"; }
grep -q "^-rw-r--r-- .* '/Discora.ini'\$" "$E2E_TMP/iso.list" || fail "Discora.ini is not listed with its mode"
xorriso -rockridge off -joliet on -indev "$E2E_TMP/disk.iso" -find / -name 'libQt6Core*' 2>/dev/null | grep -q 'libQt6Core.so.6' ||
  fail "the image's Joliet tree lacks the runtime's names"
pass "the ISO image keeps modes (Rock Ridge) and names (Joliet) and carries the title"

# Content with an error makes no disk.
sed -i 's/^Background image=.*/Background image=images\\no-such-picture.jpg/' "$content/Discora.ini"
if "$make" "$content" "$E2E_TMP/bad" >"$E2E_TMP/bad.out" 2>&1; then
  fail "discora-makedisk accepted a disk with errors"
fi
grep -q 'no-such-picture' "$E2E_TMP/bad.out" || fail "the error was not shown: $(cat "$E2E_TMP/bad.out")"
pass "discora-makedisk stops on the check's errors"

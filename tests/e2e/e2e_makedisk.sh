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

# The content is never lost: OUTPUT the content itself (an author who edited the made
# disk and runs the command on it again), inside it, or holding it is refused.
cp -r "$SUITE_BUILD_DIR/disk-content" "$E2E_TMP/work"
work="$E2E_TMP/work"
snapshot() { (cd "$1" && find . -type f -exec md5sum {} + | sort); }
before=$(snapshot "$work")
expect_refused() { # LABEL TEXT ARGS...: discora-makedisk fails, saying TEXT, and the content is whole
  local label=$1 text=$2; shift 2
  if "$make" "$@" >"$E2E_TMP/refused.out" 2>&1; then fail "$label: discora-makedisk accepted it"; fi
  grep -q -- "$text" "$E2E_TMP/refused.out" || fail "$label: no clear message: $(cat "$E2E_TMP/refused.out")"
  [ "$(snapshot "$work")" = "$before" ] || fail "$label: the content changed"
}
expect_refused "OUTPUT is CONTENT" "is the content folder itself" "$work" "$work"
expect_refused "OUTPUT is CONTENT by another path" "is the content folder itself" "$work" "$E2E_TMP/./work/../work/"
ln -s "$work" "$E2E_TMP/work-link"
expect_refused "OUTPUT is a link to CONTENT" "is the content folder itself" "$work" "$E2E_TMP/work-link"
expect_refused "OUTPUT inside CONTENT" "inside the content folder" "$work" "$work/disk"
[ ! -e "$work/disk" ] || fail "a disk was made inside the content"
mkdir -p "$E2E_TMP/made"
touch "$E2E_TMP/made/autorun.sh"
mv "$work" "$E2E_TMP/made/src"
work="$E2E_TMP/made/src"
expect_refused "OUTPUT holds CONTENT" "holds the content folder" "$work" "$E2E_TMP/made"
[ -e "$E2E_TMP/made/autorun.sh" ] || fail "the folder holding the content was touched"
mv "$work" "$E2E_TMP/work"
work="$E2E_TMP/work"
pass "discora-makedisk never writes over, into or around its content"

# Content that carries the kit's own names would replace the kit's programs or runtime.
mkdir -p "$work/runtime/lib"
echo 'not the kit' > "$work/runtime/lib/libQt6Core.so.6"
before=$(snapshot "$work")
expect_refused "content with its own runtime" "holds runtime of its own" "$work" "$E2E_TMP/own-runtime"
rm -r "$work/runtime"
printf '#!/bin/sh\necho not the kit\n' > "$work/tarvik"
before=$(snapshot "$work")
expect_refused "content with a program of the kit's name" "holds tarvik of its own" "$work" "$E2E_TMP/own-program"
rm "$work/tarvik"
[ ! -e "$E2E_TMP/own-runtime" ] && [ ! -e "$E2E_TMP/own-program" ] || fail "a refused disk was made"
pass "content carrying the kit's programs or runtime is refused"

# A disk is replaced only by a whole new one: a run that fails leaves the earlier disk.
"$make" "$work" "$E2E_TMP/again" >/dev/null 2>&1 || fail "discora-makedisk refused the sample content"
disk_before=$(snapshot "$E2E_TMP/again")
sed -i 's/^Background image=.*/Background image=images\\no-such-picture.jpg/' "$work/Discora.ini"
if "$make" "$work" "$E2E_TMP/again" >"$E2E_TMP/again.out" 2>&1; then fail "a disk with errors was made"; fi
[ "$(snapshot "$E2E_TMP/again")" = "$disk_before" ] || fail "the failed run changed the earlier disk"
leftovers=$(find "$E2E_TMP" -maxdepth 1 -name '.discora-makedisk*')
[ -z "$leftovers" ] || fail "the failed run left $leftovers"
grep -q 'no-such-picture' "$E2E_TMP/again.out" ||
  fail "the check's errors were not shown: $(cat "$E2E_TMP/again.out")"
cp "$SUITE_BUILD_DIR/disk-content/Discora.ini" "$work/Discora.ini"
pass "a failed run leaves the earlier disk as it was"

# The image: everyone may read every file, programs and scripts run (also those the
# author left without their bits), owned by nobody in particular; an accented title
# keeps its letters in the label.
sed -i '/^\[captions\]/,/^\[/ s/^Title=.*/Title=Été für/' "$work/Discora.ini"
printf 'private notes\n' > "$work/docs/private.txt"
chmod 600 "$work/docs/private.txt"
printf '#!/bin/sh\necho hello\n' > "$work/docs/tool.sh"
chmod 644 "$work/docs/tool.sh"
"$make" --iso "$E2E_TMP/accents.iso" "$work" "$E2E_TMP/accents" >"$E2E_TMP/accents.out" 2>&1 ||
  { cat "$E2E_TMP/accents.out"; fail "discora-makedisk refused the accented content"; }
xorriso -indev "$E2E_TMP/accents.iso" -pvd_info 2>/dev/null | grep -q '^Volume Id *: ETE_FUR$' ||
  fail "the label is not ETE_FUR: $(xorriso -indev "$E2E_TMP/accents.iso" -pvd_info 2>/dev/null | grep 'Volume Id')"
xorriso -indev "$E2E_TMP/accents.iso" -find / -exec lsdl 2>/dev/null > "$E2E_TMP/accents.list"
grep -q "^-rw-r--r-- .* '/docs/private.txt'\$" "$E2E_TMP/accents.list" ||
  fail "a file the author kept private is not readable on the image: $(grep private "$E2E_TMP/accents.list")"
grep -q "^-rwxr-xr-x .* '/docs/tool.sh'\$" "$E2E_TMP/accents.list" ||
  fail "a script is not executable on the image: $(grep tool.sh "$E2E_TMP/accents.list")"
grep -q "^-rwxr-xr-x .* '/Tarvik'\$" "$E2E_TMP/accents.list" || fail "Tarvik is not executable on the image"
awk '{ if ($3 != "0" || $4 != "0") bad = 1 } END { exit bad }' "$E2E_TMP/accents.list" ||
  fail "files on the image keep the author's account: $(head -n 3 "$E2E_TMP/accents.list")"
pass "the image has normalised modes and an accented title's letters"

#!/usr/bin/env bash
# Turns the source documents in src/ into rich text and plain text the way a word
# processor saves them (LibreOffice Writer, headless), so each .rtf comes with the text
# the word processor itself shows for it. Hand-written rich text in src/ (as older
# programs wrote it) is copied as it is, and the word processor says what text it shows.
# Run once by hand; the results are committed.
#   tests/menu/data/wordproc/make_fixtures.sh [src/FILE...]     default: every source
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
run() { soffice -env:UserInstallation=file://$profile --headless "$@" >/dev/null 2>&1; }
sources=("$@")
[ ${#sources[@]} -eq 0 ] && sources=(src/*)
for src in "${sources[@]}"; do
  case "$src" in
    *.html)
      run --infilter="HTML (StarWriter)" --convert-to rtf --outdir "$here" "$src"
      run --infilter="HTML (StarWriter)" --convert-to "txt:Text (encoded):UTF8" --outdir "$here" "$src" ;;
    *.fodt)
      run --convert-to rtf --outdir "$here" "$src"
      run --convert-to "txt:Text (encoded):UTF8" --outdir "$here" "$src" ;;
    *.rtf)
      cp "$src" "$here/"
      run --convert-to "txt:Text (encoded):UTF8" --outdir "$here" "$src" ;;
  esac
done

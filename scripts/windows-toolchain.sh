#!/usr/bin/env bash
# Builds what the Windows edition links against -- Qt (Core, Gui, Widgets, Test and the
# windows platform plug-in), libjpeg-turbo, SDL2 and SDL2_mixer -- from Debian's source
# packages with Debian's MinGW-w64, once. The result lives in
#   ${XDG_CACHE_HOME:-~/.cache}/discora-windows/<key>/
# where the key follows the sources' versions, the compiler's and this script's, so a
# changed input makes a new build and an unchanged one is found again at once.
# Prints the folder's toolchain file (pass it as CMAKE_TOOLCHAIN_FILE) on its last line.
#
# Cold, the Qt build takes about an hour on two cores. An interrupted run leaves nothing
# half-made in place: it builds in a folder of its own and moves the result in at the end.
#
# Environment: JOBS (parallel compile jobs, default: the number of cores).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
triplet=x86_64-w64-mingw32
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/discora-windows

say() { printf '[windows-toolchain] %s\n' "$*"; }
fail() { say "error: $*" >&2; exit 1; }
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

human_time() {
  local s=$1
  if [ "$s" -ge 60 ]; then printf '%d min %02d s' $((s / 60)) $((s % 60)); else printf '%d s' "$s"; fi
}

# Runs one step with its output in a log of its own; one line of progress with the time.
logs=""
step() {
  local name=$1; shift
  local log="$logs/$(printf '%s' "$name" | tr -c 'A-Za-z0-9._-' '_').log"
  local start=$SECONDS
  printf '[windows-toolchain] %-40s ' "$name"
  if "$@" >"$log" 2>&1; then
    printf 'done in %s\n' "$(human_time $((SECONDS - start)))"
  else
    printf 'FAILED after %s\n' "$(human_time $((SECONDS - start)))"
    tail -n 40 "$log" >&2
    fail "$name failed; its whole log: $log"
  fi
}

# --- packages -------------------------------------------------------------------------
install_packages() {
  local wanted missing=() p
  mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$top/scripts/windows-packages.txt")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# --- source entries -------------------------------------------------------------------
# Writes deb-src twins of the Debian archive entries apt already uses for this release,
# in a file of their own, when apt has no source entries at all.
src_list=/etc/apt/sources.list.d/discora-deb-src.sources
have_deb_src() {
  grep -qsE '^\s*(deb-src\s|Types:.*\bdeb-src\b)' \
    /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources
}
ensure_deb_src() {
  have_deb_src && return 0
  local codename entries
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || fail "cannot tell this system's release to add source entries"
  # deb822 stanzas of type deb serving this release, and one-line "deb" entries.
  entries=$(
    awk -v rel="$codename" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && suites ~ ("(^| )" rel "(-[a-z]+)?( |$)")) {
          printf "Types: deb-src\n%s\n\n", body
        }
        types = ""; suites = ""; body = ""
      }
      FNR == 1 { flush() }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { types = $0; sub(/^Types:[ \t]*/, "", types); next }
      /^Suites:/ { suites = $0; sub(/^Suites:[ \t]*/, "", suites) }
      { body = body (body == "" ? "" : "\n") $0 }
      END { flush() }
    ' /etc/apt/sources.list.d/*.sources 2>/dev/null
    grep -hE "^\s*deb\s+(\[[^]]*\]\s+)?\S+\s+$codename(-[a-z]+)?\s" \
      /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      sed -E 's/^\s*deb\s+(\[[^]]*\]\s+)?(\S+)\s+(\S+)\s+(.*)$/Types: deb-src\nURIs: \2\nSuites: \3\nComponents: \4\n/' ||
      true
  )
  [ -n "$entries" ] || fail "apt has no Debian archive entry for $codename to mirror as deb-src"
  say "adding source entries for $codename in $src_list"
  printf '# deb-src twins of the Debian archive entries, for discora'"'"'s windows-toolchain.sh\n%s\n' \
    "$entries" | $sudo tee "$src_list" >/dev/null
  $sudo apt-get update -qq
}

# The .dsc apt would fetch for a source package (at a version, when given).
dsc_of() {
  local out
  out=$(apt-get source --print-uris --only-source "$1" 2>/dev/null) || return 1
  printf '%s\n' "$out" | awk '$2 ~ /\.dsc$/ { print $2; exit }'
}
source_dsc() {
  local dsc
  dsc=$(dsc_of "$1") || true
  if [ -z "$dsc" ]; then
    $sudo apt-get update -qq
    dsc=$(dsc_of "$1") || true
  fi
  [ -n "$dsc" ] || fail "apt cannot find the source package $1"
  printf '%s\n' "$dsc"
}

# --- the key --------------------------------------------------------------------------
install_packages
command -v "$triplet-g++-posix" >/dev/null || fail "$triplet-g++-posix is missing"
ensure_deb_src

# Windows Qt must match the host's tools (moc, rcc, uic) version for version.
host_qt=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
dsc_qt=$(source_dsc "qt6-base=$host_qt")
dsc_jpeg=$(source_dsc libjpeg-turbo)
dsc_sdl=$(source_dsc libsdl2)
dsc_mixer=$(source_dsc libsdl2-mixer)
compiler="$("$triplet-g++-posix" -dumpfullversion) $(dpkg-query -W -f='${Version}' \
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev 2>/dev/null | tr '\n' ' ')"
scripts_hash=$(cat "$top/scripts/windows-toolchain.sh" "$top/cmake/windows-mingw.cmake" |
  sha256sum | cut -c1-16)
key_text="sources: $dsc_qt $dsc_jpeg $dsc_sdl $dsc_mixer
compiler: $compiler
host qt: $host_qt
scripts: $scripts_hash"
qt_version=${host_qt%%+*}
key="qt$qt_version-$(printf '%s' "$key_text" | sha256sum | cut -c1-12)"
prefix=$cache_root/$key

mkdir -p "$cache_root"
# One run at a time per cache; a second waits and then finds the first one's build.
exec 9>"$cache_root/.lock"
if ! flock -n 9; then
  say "another run is building; waiting for it"
  flock 9
fi

if [ -f "$prefix/key.txt" ]; then
  ln -sfn "$key" "$cache_root/current"
  printf '%s\n' "$prefix/windows-mingw.cmake"
  exit 0
fi

# --- the build ------------------------------------------------------------------------
# Whatever an interrupted run left is of no use: its folder is not the finished one. The
# folder keeps its name from run to run, so that ccache knows the compilations again.
work=$cache_root/.building
rm -rf "$work"
logs=$work/logs
mkdir -p "$logs" "$cache_root/sources"
# Installed as if into $prefix, gathered below $stage until the move at the end.
stage=$work/stage
staged=$stage$prefix
total_start=$SECONDS
say "building the Windows toolchain $key (Qt takes about an hour on two cores)"
say "logs: $logs"

fetch() {
  # apt skips a file already present with the right hash: an interrupted run resumes.
  (cd "$cache_root/sources" && apt-get source --download-only --only-source "$@")
}
unpack() {  # dsc, folder
  dpkg-source --no-check -x "$cache_root/sources/$1" "$work/$2"
}
step "fetch sources" fetch "qt6-base=$host_qt" libjpeg-turbo libsdl2 libsdl2-mixer
step "unpack libjpeg-turbo" unpack "$dsc_jpeg" jpeg
step "unpack SDL2" unpack "$dsc_sdl" sdl2
step "unpack SDL2_mixer" unpack "$dsc_mixer" sdl2-mixer
step "unpack qt6-base" unpack "$dsc_qt" qt
# Without Direct2D, Qt 6.4's Gui leaves out its DirectWrite font database (which needs
# the Direct2D font engine) while the windows plug-in still offers it: the plug-in's
# link fails. The plug-in offers it only with Direct2D, as Gui builds it; its default,
# the GDI font database, is unchanged.
without_direct2d_fix() {
  local file=$work/qt/src/plugins/platforms/windows/qwindowsintegration.cpp
  sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' "$file"
  [ "$(grep -c '^#if QT_CONFIG(directwrite3) && QT_CONFIG(direct2d)$' "$file")" -eq 2 ]
}
step "qt6-base: patch for no Direct2D" without_direct2d_fix

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache
                                          -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
common=(-G Ninja -Wno-dev
        -DCMAKE_TOOLCHAIN_FILE="$top/cmake/windows-mingw.cmake"
        -DDISCORA_WINDOWS_PREFIX="$staged"
        -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_BUILD_TYPE=Release
        "${launcher[@]}")
configure() { local src=$1 build=$2; shift 2; cmake -S "$work/$src" -B "$work/$build" "${common[@]}" "$@"; }
build() { cmake --build "$work/$1" -j"$jobs"; }
install_into_stage() { DESTDIR=$stage cmake --install "$work/$1"; }

step "libjpeg-turbo: configure" configure jpeg build-jpeg \
  -DENABLE_SHARED=ON -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON
step "libjpeg-turbo: build" build build-jpeg
step "libjpeg-turbo: install" install_into_stage build-jpeg

step "SDL2: configure" configure sdl2 build-sdl2 \
  -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF
step "SDL2: build" build build-sdl2
step "SDL2: install" install_into_stage build-sdl2

# WAV is built in; Ogg, FLAC and MP3 through the single-file decoders the source carries;
# MIDI through Windows' own synthesiser, so no sound font and no FluidSynth.
step "SDL2_mixer: configure" configure sdl2-mixer build-mixer \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_VORBIS=STB \
  -DSDL2MIXER_FLAC=ON -DSDL2MIXER_FLAC_DRFLAC=ON -DSDL2MIXER_FLAC_LIBFLAC=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_MIDI=ON -DSDL2MIXER_MIDI_NATIVE=ON -DSDL2MIXER_MIDI_TIMIDITY=OFF \
  -DSDL2MIXER_MIDI_FLUIDSYNTH=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
step "SDL2_mixer: build" build build-mixer
step "SDL2_mixer: install" install_into_stage build-mixer

# Only the modules the programs use. The third-party code Qt carries is built in (no
# pkg-config, nothing of the host's). Debian's source lacks the tablet headers the windows
# plug-in includes, so tablet events go; Direct2D is a second painter nobody here needs.
qt_features=(
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DBUILD_SHARED_LIBS=ON
  -DFEATURE_pkg_config=OFF
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_system_libb2=OFF -DFEATURE_system_textmarkdownreader=OFF
)
step "qt6-base: configure" configure qt build-qt \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  "${qt_features[@]}"
step "qt6-base: build (the long one)" build build-qt
step "qt6-base: install" install_into_stage build-qt

finish() {
  cp "$top/cmake/windows-mingw.cmake" "$staged/windows-mingw.cmake"
  printf '%s\n' "$key_text" >"$staged/key.txt"
  mv "$staged" "$prefix"
  ln -sfn "$key" "$cache_root/current"
}
step "move into place" finish
rm -rf "$work"
say "ready in $(human_time $((SECONDS - total_start))): $prefix ($(du -sh "$prefix" | cut -f1))"
printf '%s\n' "$prefix/windows-mingw.cmake"

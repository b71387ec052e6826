#!/usr/bin/env bash
# Builds every library the web build links, from Debian's source packages, with Debian's emscripten, into a
# prefix cached outside the clone. The cache key holds the source versions, the compiler's version and this
# script, so a change to any of them builds afresh and an unchanged set is reused.
# Usage: cmake/web/build-libs.sh        prints the prefix on its last line
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache_root="${CARWASH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/carwash-web}"
work="$cache_root/work"
jobs="${JOBS:-$(nproc)}"

# Checkouts share the cache: while one fetches or builds, another (a second test run) waits, then reuses it.
mkdir -p "$cache_root"
exec 9>"$cache_root/lock"
flock 9

PACKAGES=(zlib freetype harfbuzz libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf box2d nlohmann-json3)

"$here/sources.sh" "$work" "${PACKAGES[@]}" >&2
versions="$(for p in "${PACKAGES[@]}"; do basename "$(ls "$work"/dl/"$p"/*.dsc | head -1)" .dsc; done)"
# sed reads to the end: head would leave emcc writing into a closed pipe, which fails the line under pipefail.
emver="$(emcc --version 2>/dev/null | sed -n 1p)"
key="$(printf '%s\n%s\n' "$versions" "$emver" | cat - "$here/build-libs.sh" "$here/sources.sh" | sha256sum | cut -c1-16)"
prefix="$cache_root/libs-$key"
if [ -f "$prefix/.complete" ]; then
  touch "$prefix/.complete"
  echo "$prefix"
  exit 0
fi
# Sets of other versions go once no checkout has used them for a week (another one may still link against
# its set); half-built sets go at once.
for d in "$cache_root"/libs-*; do
  [ -d "$d" ] || continue
  if [ ! -f "$d/.complete" ] || [ -n "$(find "$d/.complete" -mtime +7)" ]; then rm -rf "$d"; fi
done
rm -rf "$work/build"
mkdir -p "$prefix/lib" "$prefix/include" "$work/build" "$work/logs"

# Library look-ups go to the prefix only, never to the host's x86-64 libraries.
export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
CMAKE_COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DCMAKE_POLICY_DEFAULT_CMP0074=NEW)

step() {  # step NAME COMMAND... : runs with its output in a log, shown only on failure
  local name="$1"; shift
  local t0=$SECONDS
  if ! "$@" >"$work/logs/$name.log" 2>&1; then
    echo "build-libs: $name failed; last lines of $work/logs/$name.log:" >&2
    tail -40 "$work/logs/$name.log" >&2
    exit 1
  fi
  echo "build-libs: $name done in $((SECONDS - t0)) s" >&2
}

cmake_lib() {  # cmake_lib PACKAGE [cmake args...]
  local pkg="$1"; shift
  local b="$work/build/$pkg"
  emcmake cmake -S "$work/src/$pkg" -B "$b" "${CMAKE_COMMON[@]}" "$@" &&
    cmake --build "$b" -j "$jobs" && cmake --install "$b"
}

# zlib's own CMake builds a shared and a static library under one name; the sources are few, so compile directly.
build_zlib() {
  local s="$work/src/zlib" b="$work/build/zlib"
  mkdir -p "$b"
  local objs=()
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
           uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$s/$f.c" -o "$b/$f.o" || return 1
    objs+=("$b/$f.o")
  done
  emar rcs "$prefix/lib/libz.a" "${objs[@]}" && cp "$s/zlib.h" "$s/zconf.h" "$prefix/include/"
}

t_all=$SECONDS
step zlib build_zlib
step freetype cmake_lib freetype -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
step harfbuzz cmake_lib harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF
step sdl2 cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
step sdl2-image cmake_lib libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
  -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_GIF=OFF
step sdl2-mixer cmake_lib libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_CMD=OFF
step sdl2-ttf cmake_lib libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON
step box2d cmake_lib box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
# Header-only: the headers of the source package as they are.
step nlohmann-json cp -r "$work/src/nlohmann-json3/single_include/nlohmann" "$prefix/include/"
echo "build-libs: all libraries in $((SECONDS - t_all)) s" >&2
printf '%s\n' "$versions" "$emver" > "$prefix/.complete"
echo "$prefix"

#!/usr/bin/env bash
# Installs what is missing (Debian packages), configures and builds into build/.
# Usage: [BUILD_TARGETS="t1 t2"] scripts/setup.sh [extra cmake args...]   (default: every target)
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libx11-dev
  libbox2d-dev nlohmann-json3-dev libcairo2-dev libmp3lame-dev libmpg123-dev
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev libpng-dev libjpeg-dev python3
  libgl1-mesa-dri libegl-dev libgles-dev xvfb xauth libx11-dev libfontconfig-dev libthai-dev libfribidi-dev libharfbuzz-dev
  desktop-file-utils appstream man-db
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk fonts-comfortaa fonts-tlwg-loma-ttf
  clang libclang-rt-14-dev lld
)

scripts/install-packages.sh "${PACKAGES[@]}"

BUILD_DIR="${BUILD_DIR:-build}"
BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
# Line tables only (-g1): backtraces and sanitizer reports keep their file and line, and the template-heavy
# JSON and test code compiles in a quarter to a third less time than with full debug info. A debugger
# session that wants variables: add -DCMAKE_CXX_FLAGS_DEBUG=-g (or the RelWithDebInfo flags) after.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_C_FLAGS_DEBUG="-g1" -DCMAKE_CXX_FLAGS_DEBUG="-g1" "$@" >/dev/null
# shellcheck disable=SC2086
cmake --build "$BUILD_DIR" -j "$(nproc)" ${BUILD_TARGETS:+--target $BUILD_TARGETS}

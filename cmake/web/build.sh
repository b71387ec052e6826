#!/usr/bin/env bash
# Builds the browser version into build-web/: the host build's generated assets, the web libraries (cached
# outside the clone), then the game with emscripten. Arguments go to the configure step (-DCARWASH_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake/web/install.sh
# The asset generator runs on the host.
if [ -f build/build.ninja ]; then
  out="$(cmake --build build --target assets 2>&1)" || { echo "$out"; exit 1; }
else
  scripts/setup.sh
fi
prefix="$(cmake/web/build-libs.sh | tail -1)"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/web/toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCARWASH_WEB_PREFIX="$prefix" -DCARWASH_HOST_ASSETS="$PWD/build/assets" "$@" >/dev/null
cmake --build build-web -j "${JOBS:-$(nproc)}"

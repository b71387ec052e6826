#!/usr/bin/env bash
# Installs the Debian packages the web build and its browser test need: the compiler, its JavaScript optimiser's
# parser, the source-package tools, the font subsetter and a headless browser.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-packages.sh --no-install-recommends \
  emscripten node-acorn dpkg-dev cmake ninja-build python3 python3-fonttools chromium brotli

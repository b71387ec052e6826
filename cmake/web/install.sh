#!/usr/bin/env bash
# Installs the Debian packages the web build and its browser test need: the compiler, its JavaScript optimiser's
# parser, the source-package tools and a headless browser.
set -euo pipefail
PACKAGES=(emscripten node-acorn dpkg-dev cmake ninja-build python3 chromium brotli)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

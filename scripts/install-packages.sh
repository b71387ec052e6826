#!/usr/bin/env bash
# Installs those of the named Debian packages that are not installed yet (as root, else through sudo).
# Usage: scripts/install-packages.sh [--no-install-recommends] PACKAGE...
set -euo pipefail
apt_args=()
if [ "${1:-}" = "--no-install-recommends" ]; then
  apt_args+=("$1")
  shift
fi
missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
# Another checkout's install may hold apt's locks for a while: wait for them instead of failing.
lock=(-o DPkg::Lock::Timeout=600)
$SUDO apt-get "${lock[@]}" update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get "${lock[@]}" install -y "${apt_args[@]}" "${missing[@]}"

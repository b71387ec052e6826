#!/usr/bin/env bash
# Fetches and unpacks Debian source packages through a private apt configuration (a deb-src line for the suite
# this machine runs), leaving the machine's own apt set-up untouched.
# Usage: cmake/web/sources.sh WORKDIR PACKAGE...   -> WORKDIR/src/<package>/ (unpacked, Debian patches applied)
set -euo pipefail
work="$1"; shift
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$work/src"

# The archive and key the machine's own deb lines use, for the same suite.
suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
uri=""; key=""
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  uri="$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources)"
  key="$(awk '/^Signed-By:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources)"
fi
if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
  uri="$(awk '$1=="deb"{for(i=2;i<=NF;i++) if($i ~ /^[a-z]+:\/\//){print $i; exit}}' /etc/apt/sources.list)"
fi
[ -n "$uri" ] || { echo "sources.sh: no Debian archive found in the machine's apt lines" >&2; exit 1; }
opt=""
[ -n "$key" ] && opt="[signed-by=$key] "
echo "deb-src ${opt}$uri $suite main" > "$apt_dir/sources.list"

APT=(apt-get -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
     -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache::Archives="$apt_dir/archives"
     -o Debug::NoLocking=1)
if [ ! -f "$apt_dir/updated" ]; then
  "${APT[@]}" update -qq
  touch "$apt_dir/updated"
fi

for pkg in "$@"; do
  [ -d "$work/src/$pkg" ] && continue
  dl="$work/dl/$pkg"
  mkdir -p "$dl"
  (cd "$dl" && "${APT[@]}" source --download-only -qq "$pkg" 2>&1 >/dev/null | grep -v "unsandboxed as root" >&2 || true)
  dsc="$(ls "$dl"/*.dsc | head -1)"
  dpkg-source --no-check -x "$dsc" "$work/src/$pkg.tmp" >/dev/null
  mv "$work/src/$pkg.tmp" "$work/src/$pkg"
done

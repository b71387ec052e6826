#!/usr/bin/env bash
# Installed as a packager would: `cmake --install` into a prefix of its own, the installed program (no --assets,
# run from elsewhere) reaches the menu and washes with every file it needs, the desktop files pass their
# validators, the icons have their sizes, and the tree still works when moved. The screenshots the metainfo
# lists are taken from the installed program, into $out/screenshots.
set -euo pipefail
carwash=$(realpath "$1")
out=$2
build=$(dirname "$carwash")
rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")
prefix=$out/prefix

cmake --install "$build" --prefix "$prefix" >"$out/install.log"
installed=$prefix/bin/carwash
[ -x "$installed" ] || { echo "no program in $prefix/bin"; exit 1; }
[ ! -e "$prefix/bin/assets" ] || { echo "assets beside the installed program"; exit 1; }

# Scripted runs of the installed program from a folder that is neither the build nor the prefix.
mkdir -p "$out/run" "$out/screenshots"
cd "$out/run"
run() {  # run NAME STARS SCRIPT-LINES...
  local name=$1 stars=$2
  shift 2
  mkdir -p "$out/$name/data"
  printf '%s\n' "$stars" >"$out/$name/data/starcountVelmo.txt"
  printf '%s\n' "$@" >"$out/$name/script.txt"
  "$installed" --headless --window 960x640 --script "$out/$name/script.txt" --data-dir "$out/$name/data" \
    --seed 3 >"$out/$name/log.txt" 2>&1 || { echo "$name: exit $?: $(tail -3 "$out/$name/log.txt")"; exit 1; }
  if grep -i "not found\|missing\|unreadable" "$out/$name/log.txt"; then
    echo "$name: the installed assets lack files"
    exit 1
  fi
}
s=$out/screenshots
run show 50 "8500 dump $out/show/menu.json" "8500 screenshot $s/menu.png" "9000 tap 240 128" \
  "16500 drag 460 290 20 290 300" "17000 drag 460 290 20 290 300" "17800 tap 262 283.5" \
  "21000 screenshot $s/balloons.png" "21100 quit"
run wash 0 "9000 tap 240 128" \
  "16500 path 7000 120 100 360 100 360 180 120 180 120 120 340 120 340 160 140 160" \
  "21000 screenshot $s/wash.png" "21000 dump $out/wash/wash.json" "21100 quit"

python3 - "$out" "$(dirname "$0")" <<'PY'
import json, sys
out, here = sys.argv[1], sys.argv[2]
sys.path.insert(0, here)
from png_pixels import read_png
menu = json.load(open(f"{out}/show/menu.json"))
assert menu["scene"] == "mainmenu" and menu["state"]["starcounter"] == 50, (menu["scene"], menu["state"])
wash = json.load(open(f"{out}/wash/wash.json"))
assert wash["scene"] == "level1" or wash["level"], wash["scene"]
assert wash["level"]["activestars"][0] >= 1, wash["level"]["activestars"]
for name in ("menu", "wash", "balloons"):
    w, h, px = read_png(f"{out}/screenshots/{name}.png")
    assert (w, h) == (960, 640), (name, w, h)
    # No missing-image magenta anywhere on a coarse grid.
    magenta = sum(1 for y in range(0, h, 8) for x in range(0, w, 8) if px(x, y) == (255, 0, 255))
    assert magenta == 0, (name, magenta)
PY

# The desktop's view of the tree.
desktop-file-validate "$prefix"/share/applications/*.desktop
appstreamcli validate --no-net --pedantic "$prefix"/share/metainfo/*.metainfo.xml >"$out/appstream.log" ||
  { cat "$out/appstream.log"; exit 1; }
appstreamcli validate-tree --no-net "$prefix" >>"$out/appstream.log" || { cat "$out/appstream.log"; exit 1; }
icon=$(sed -n 's/^Icon=//p' "$prefix"/share/applications/*.desktop)
for n in 16 24 32 48 64 128 256 512; do
  f=$prefix/share/icons/hicolor/${n}x${n}/apps/$icon.png
  size=$(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', d[16:24]))" "$f")
  [ "$size" = "$n $n" ] || { echo "$f is $size"; exit 1; }
done
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/carwash.6" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || { echo "manual page: $man_warnings"; exit 1; }

# Prefixes move (a relocated package, an AppImage-like tree): the program looks from where it is.
mv "$prefix" "$out/moved"
printf '6500 dump %s\n6600 quit\n' "$out/moved.json" >"$out/moved.txt"
"$out/moved/bin/carwash" --headless --script "$out/moved.txt" --data-dir "$out/moved-data" >"$out/moved.log" 2>&1
python3 -c "import json,sys; d=json.load(open(sys.argv[1])); assert d['scene']=='mainmenu', d['scene']" "$out/moved.json"
echo "desktop_install: ok"

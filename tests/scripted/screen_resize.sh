#!/usr/bin/env bash
# The window changes shape under a child's fingers: during the menu the carousel keeps its slide and the
# arrow answers where it is now drawn; during a wash, even with the sponge in hand, the foam, meters, dirt
# and total stay, a tool button and the back button answer where they are drawn, and the frame never shows
# a band. Also the no-display case: without --headless and without a display, one line and exit status 2.
set -euo pipefail
carwash=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out"

# No display at all: the program says so in one line on standard error and stops with 2, at once.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$carwash" --data-dir "$out/nodisplay" \
  >"$out/nodisplay.out" 2>"$out/nodisplay.err"
status=$?
set -e
[ "$status" -eq 2 ] || { echo "no display: exit status $status, not 2"; cat "$out/nodisplay.err"; exit 1; }
[ "$(wc -l <"$out/nodisplay.err")" -eq 1 ] || { echo "no display: not one line:"; cat "$out/nodisplay.err"; exit 1; }
grep -q "display" "$out/nodisplay.err" || { echo "no display: the line does not say why"; exit 1; }
[ ! -s "$out/nodisplay.out" ] || { echo "no display: it started anyway:"; cat "$out/nodisplay.out"; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
  echo "screen_resize: needs an X display (run under xvfb-run)" >&2
  exit 1
fi

# 960x640 is 3:2 (soX 0); 1260x540 is 21:9 (soX -133.3, soY 0); 900x720 is 5:4 (soX 0, soY -32).
cat >"$out/script.txt" <<EOF
8500 tap 431.5 134.4
9300 tap 431.5 134.4
9900 resize 1260 540
10100 screenshot $out/menu-wide.png
10100 dump $out/menu-wide.json
# The right arrow now stands beyond where the 3:2 screen ended.
10300 tap 564.8 134.4
11000 dump $out/menu-next.json
11100 resize 900 720
11300 screenshot $out/menu-tall.png
11500 tap 240 128
# Input opens about 7.5 s after the tap; the sponge rubs over the car while the window changes.
19500 path 3000 150 120 330 120 330 180 150 180 150 130 320 130
20900 dump $out/wash-before.json
21000 resize 1260 540
21100 dump $out/wash-after.json
21200 screenshot $out/wash-wide.png
22700 dump $out/wash-end.json
# Tool 2's button on the 21:9 strip: 38 + soX + 64 across, 36.5 up from the bottom edge.
22800 tap -31.3 283.5
23600 dump $out/wash-tool.json
23700 resize 900 720
23900 screenshot $out/wash-tall.png
# The back button in the 5:4 screen's corner.
24000 tap 10 -24
28000 dump $out/back.json
28100 quit
EOF
"$carwash" --window 960x640 --script "$out/script.txt" --data-dir "$out/data" --seed 5 >"$out/log.txt" 2>&1

python3 - "$out" "$here" <<'PY'
import json, sys
sys.path.insert(0, sys.argv[2])
from png_pixels import read_png
out = sys.argv[1]
load = lambda n: json.load(open(f"{out}/{n}.json"))
fails = []

wide, nxt = load("menu-wide")["menu"], load("menu-next")["menu"]
if (wide["currentSlide"], wide["centredTile"]) != (3, 3):
    fails.append(f"the carousel lost its slide in the resize: {wide['currentSlide']}, tile {wide['centredTile']}")
if nxt["currentSlide"] != 4:
    fails.append(f"the right arrow where it is drawn did not page: slide {nxt['currentSlide']}")

before, after, end = load("wash-before")["level"], load("wash-after")["level"], load("wash-end")["level"]
if not before or not after or not end:
    fails.append("no wash to look at")
else:
    if before["foamitems"] < 3:
        fails.append(f"the sponge made no foam before the resize: {before['foamitems']}")
    for k in ("total", "activestars", "currenttool", "layers"):
        if after[k] != before[k] and k != "layers":
            fails.append(f"{k} changed in the resize: {before[k]} -> {after[k]}")
    for k, v in before["layers"].items():
        if k != "splats" and after["layers"][k] is not None and v is not None and after["layers"][k] > v + 1e-6:
            fails.append(f"dirt came back in the resize: {k} {v} -> {after['layers'][k]}")
    if after["foamitems"] < before["foamitems"] or not after["toolinuse"]:
        fails.append(f"the sponge in hand was lost: {before['foamitems']} -> {after['foamitems']}, "
                     f"in use {after['toolinuse']}")
    if end["foamitems"] <= after["foamitems"]:
        fails.append(f"the sponge stopped foaming after the resize: {after['foamitems']} -> {end['foamitems']}")
    tool = load("wash-tool")["level"]
    if tool["currenttool"] != 2:
        fails.append(f"tool 2's button where it is drawn did not pick it: tool {tool['currenttool']}")
    if tool["stripx"] < tool["stripmin"] - 0.01 or tool["stripx"] > 0.01:
        fails.append(f"the strip left its limits: {tool['stripx']} not in {tool['stripmin']}..0")

back = load("back")
if back["scene"] != "mainmenu":
    fails.append(f"the back button where it is drawn did not lead to the menu: {back['scene']}")
total = end["total"] if end else None
if back["starfile"] != f"{total}\n":
    fails.append(f"stars lost on the way back: file {back['starfile']!r}, wash total {total}")

CLEAR = (244, 255, 255)
for shot, size in (("menu-wide", (1260, 540)), ("menu-tall", (900, 720)), ("wash-wide", (1260, 540)),
                   ("wash-tall", (900, 720))):
    w, h, px = read_png(f"{out}/{shot}.png")
    if (w, h) != size:
        fails.append(f"{shot}: {w}x{h}, not {size}")
        continue
    for name, pts in (("left", [(0, y) for y in range(0, h, 8)]), ("right", [(w - 1, y) for y in range(0, h, 8)]),
                      ("top", [(x, 0) for x in range(0, w, 8)]), ("bottom", [(x, h - 1) for x in range(0, w, 8)])):
        bare = [p for p in pts if all(abs(a - b) <= 3 for a, b in zip(px(*p), CLEAR)) or px(*p) == (0, 0, 0)]
        if len(bare) > 0.2 * len(pts):
            fails.append(f"{shot}: a band along the {name} edge ({len(bare)} of {len(pts)})")
        curtain = [p for p in pts if px(*p)[0] > 90 and px(*p)[0] > 2 * px(*p)[1] and px(*p)[0] > 2 * px(*p)[2]]
        if len(curtain) > 0.2 * len(pts):
            fails.append(f"{shot}: the parked curtain shows along the {name} edge")

if fails:
    print("\n".join(fails))
    sys.exit(1)
print("screen_resize: ok; foam", before["foamitems"], "->", end["foamitems"], "; total", total)
PY

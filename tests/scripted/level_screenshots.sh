#!/bin/bash
# Screenshots of cars 1, 2 (German), 9 and 12 standing washed-in, with the bar shown and hidden, drawn
# headless at 960x640 (two pixels a unit, so the car's half-scale mask lies one to one on the screen).
# Checks: dirt-brown shows only inside the car's mask; the bar shows its buttons, and hidden only the tab.
set -euo pipefail
carwash="$(realpath "$1")"
out="$2"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$out" && mkdir -p "$out"
out="$(realpath "$out")"
assets="$(dirname "$carwash")/assets"

for shot in "1 en" "2 de" "9 en" "12 en"; do
  set -- $shot
  python3 - "$1" "$2" "$out" > "$out/script$1.txt" <<'PY'
import sys
n, lang, d = int(sys.argv[1]), sys.argv[2], sys.argv[3]
t = 8000
for _ in range(n - 1):          # the right arrow to tile n
    print(f"{t} tap 431.5 134.4")
    t += 300
t += 400
print(f"{t} tap 240 130")
t += 11000                      # standing, the helper hand gone
print(f"{t} screenshot {d}/car{n}_{lang}_bar.png")
print(f"{t} dump {d}/car{n}_bar.json")
print(f"{t + 100} tap 36 239.5")
print(f"{t + 800} screenshot {d}/car{n}_{lang}_nobar.png")
print(f"{t + 800} dump {d}/car{n}_nobar.json")
print(f"{t + 900} quit")
PY
  "$carwash" --headless --window 960x640 --lang "$2" --script "$out/script$1.txt" --data-dir "$out/data$1" \
    --seed 3 > "$out/stdout$1.txt" 2>&1
done

python3 - "$out" "$assets" "$here" <<'PY'
import json, sys
out, assets, here = sys.argv[1:4]
sys.path.insert(0, here)
from png_pixels import read_png
fails = []

def brown(c):  # the dirt's mud colours; nothing in the sky, ground, road or frame is this colour
    r, g, b = c
    return 90 <= r <= 210 and 45 <= g <= 150 and b < g - 15 and r - g > 25

def gui(x, y):  # the back button, the star total and the sponge in hand
    return (x < 90 and y < 64) or (x > 810 and y < 64) or (400 <= x <= 560 and y >= 380)

for n, lang in ((1, "en"), (2, "de"), (9, "en"), (12, "en")):
    mw, mh, mask = read_png(f"{assets}/images/washingobjects/object_mask_{n}.png")
    for bar in ("bar", "nobar"):
        d = json.load(open(f"{out}/car{n}_{bar}.json"))
        lv = d["level"]
        if lv["carx"] != 240 or lv["baronscreen"] != (bar == "bar"):
            fails.append(f"car {n} {bar}: not standing ({lv['carx']}, {lv['baronscreen']})")
            continue
        w, h, px = read_png(f"{out}/car{n}_{lang}_{bar}.png")
        # The mask's top-left corner on the screen: the car group's centre less half of 512 x 256.
        ox, oy = 2 * (lv["carx"] - 256), 2 * (lv["cary"] - 128)
        inside = outside = 0
        for y in range(0, 490, 2):
            for x in range(0, w, 2):
                if gui(x, y) or not brown(px(x, y)):
                    continue
                mx, my = x - int(ox), int(y - oy)
                m = mask(mx, my)[0] if 0 <= mx < mw and 0 <= my < mh else 0
                if m > 16:
                    inside += 1
                else:
                    outside += 1
        if inside < 10000 or outside:
            fails.append(f"car {n} {bar}: {inside} mud pixels inside the car, {outside} outside")
        # Button faces (pale blue) along the bar: the seven whole buttons with the bar shown, none hidden. Looked
        # for near each face's left rim, where it is solid: round the icon it lets the selection glow through.
        face = lambda c: abs(c[0] - 0xe3) < 6 and abs(c[1] - 0xf4) < 6 and abs(c[2] - 0xff) < 6
        shown = sum(any(face(px(x, y)) for y in range(520, 600, 4)) for x in range(24, 900, 128))
        want = 7 if bar == "bar" else 0
        if shown != want:
            fails.append(f"car {n} {bar}: {shown} button faces, want {want}")
        if bar == "nobar":
            # Only the tab stays, its bottom edge on the screen's bottom edge.
            tab = sum(px(72, y)[2] > 200 and px(72, y)[0] < 150 for y in range(600, 640))
            if tab < 10:
                fails.append(f"car {n}: the tab is not at the bottom edge")
    body = json.load(open(f"{out}/car{n}_bar.json"))["level"]["carbody"]
    want = f"images/washingobjects/object_mainbody_{n}{'_de' if lang == 'de' and n in (2, 10) else ''}.png"
    if body != want:
        fails.append(f"car {n}: body {body}, want {want}")

if fails:
    print("\n".join(fails))
    sys.exit(1)
print("level screenshots: ok")
PY

#!/usr/bin/env bash
# The curtain and the splash really draw: screenshots of the open, swinging and closed curtain on a wide
# window, and water that moves between two frames while the logo around it stands still.
set -euo pipefail
carwash=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out"

printf '9000 quit\n' >"$out/probe.txt"
"$carwash" --headless --script "$out/probe.txt" --data-dir "$out/probe-data" --trace "$out/probe.jsonl" --seed 1
jingle_end=$(python3 -c "
import json, sys
ev = [json.loads(l) for l in open(sys.argv[1])]
print(int(next(e['t'] for e in ev if e['event'] == 'sound.end' and e['channel'] == 4)))" "$out/probe.jsonl")

cat >"$out/script.txt" <<EOT
2400 screenshot $out/water-a.png
2500 screenshot $out/water-b.png
$((jingle_end + 10 + 800)) screenshot $out/swinging.png
$((jingle_end + 1700)) screenshot $out/closed.png
$((jingle_end + 1800)) quit
EOT
"$carwash" --headless --script "$out/script.txt" --window 1280x640 --data-dir "$out/data" --seed 1

python3 - "$out" "$here" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from png_pixels import read_png
out = sys.argv[1]

def red(p):  # the curtain is a deep red
    r, g, b = p
    return r > 90 and r > 2 * g and r > 2 * b

w, h, water_a = read_png(out + "/water-a.png")
assert (w, h) == (1280, 640), (w, h)
_, _, water_b = read_png(out + "/water-b.png")
# Content (240, 160) is pixel (640, 320) at scale 2 with soX -80.
moved = sum(sum(abs(a - b) for a, b in zip(water_a(x, y), water_b(x, y)))
            for x in range(560, 720, 8) for y in range(240, 400, 8))
still = sum(sum(abs(a - b) for a, b in zip(water_a(x, y), water_b(x, y)))
            for x in range(0, 120, 8) for y in range(0, 80, 8))
assert moved > 2000, f"the water does not move: {moved}"
assert still == 0, f"the background moves: {still}"
assert not any(red(water_a(x, 320)) for x in range(0, 1280, 16)), "curtain visible while open"

_, _, sw = read_png(out + "/swinging.png")
# Swinging shut: the bottom edge leads, so the curtain reaches further right at the bottom.
def reach(px, y):
    xs = [x for x in range(0, 1280, 4) if red(px(x, y))]
    return max(xs) if xs else -1
top, bottom = reach(sw, 60), reach(sw, 560)
assert 0 < top < bottom < 1279, (top, bottom)

_, _, closed = read_png(out + "/closed.png")
for y in (40, 320, 580):
    for x in (0, 640, 1279):
        assert red(closed(x, y)), f"closed curtain does not cover pixel ({x}, {y}): {closed(x, y)}"
PY
echo "curtain_screens: ok"

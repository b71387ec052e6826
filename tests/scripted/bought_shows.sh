#!/bin/bash
# The three bought shows on car 1 with 50 stars: balloons (20), oil shower (10), confetti (5), one after the
# other; each is paid at its launch and the star file follows. The balloons and the confetti put pure
# colours on the screen, the oil drops dark ones; a fourth show the 15 stars left cannot pay is refused.
set -euo pipefail
carwash="$1"
out="$2"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$out" && mkdir -p "$out/data"
printf '50\n' > "$out/data/starcountVelmo.txt"
# Two drags take the strip to its left end; the buttons 12, 14 and 15 then stand at x 262, 390 and 454.
cat > "$out/script.txt" <<SCRIPT
9000 tap 240 128
16500 drag 460 290 20 290 300
17000 drag 460 290 20 290 300
17700 screenshot $out/before.png
17800 tap 262 283.5
21000 screenshot $out/balloons.png
28000 tap 390 283.5
32000 screenshot $out/oil.png
41500 screenshot $out/afteroil.png
42000 tap 454 283.5
49000 screenshot $out/confetti.png
53000 dump $out/end.json
53100 tap 262 283.5
53300 dump $out/refused.json
53400 quit
SCRIPT
"$carwash" --headless --script "$out/script.txt" --data-dir "$out/data" --seed 3 --trace "$out/trace.jsonl" \
  > "$out/stdout.txt" 2>&1
python3 - "$out" "$here" <<'PY'
import json, sys
out, here = sys.argv[1:3]
sys.path.insert(0, here)
from png_pixels import read_png

stars = open(f"{out}/data/starcountVelmo.txt").read().strip()
assert stars == "15", stars
trace = [json.loads(l) for l in open(f"{out}/trace.jsonl")]
plays = [(e["t"], e["channel"], e.get("sound", ""), e.get("loops")) for e in trace if e["event"] == "sound.play"]
assert any(c == 22 and "action14" in s and l == -1 and 28000 <= t < 28200 for t, c, s, l in plays), "oil loop"
assert any(c == 23 and "KidsCheering" in s and 42000 <= t < 42200 for t, c, s, l in plays), "cheering"
end = json.load(open(f"{out}/end.json"))
assert end["globals"]["SpecialActionActive"] is False, "the confetti show has ended"
assert end["alert"] is None, end["alert"]
ref = json.load(open(f"{out}/refused.json"))
assert ref["globals"]["SpecialActionActive"] is False, "too few stars start nothing"
assert ref["alert"] and ref["alert"]["title"] == "Not enough stars!", ref["alert"]

def pure(c):  # the confetti tints and the balloons' strongest shades
    r, g, b = c
    hi, lo = (lambda v: v > 200), (lambda v: v < 40)
    return ((hi(r) and lo(g) and lo(b)) or (hi(r) and hi(g) and lo(b)) or (lo(r) and hi(g) and lo(b))
            or (lo(r) and hi(g) and hi(b)) or (lo(r) and lo(g) and hi(b)))

def count(name, test, xs, ys):
    w, h, px = read_png(f"{out}/{name}.png")
    return sum(1 for y in range(ys[0], min(ys[1], h), 2) for x in range(xs[0], min(xs[1], w), 2) if test(px(x, y)))

dark = lambda c: max(c) < 40
vivid = lambda c: max(c) - min(c) > 150  # the balloons' shaded tints, wherever they rise
sky = (0, 960), (60, 460)
whole = (0, 960), (0, 640)
# the oil pours from the spout on the side the can tips to, and arcs out to that side
counts = {n: (count(n, pure, *sky), count(n, dark, (0, 960), (0, 460)), count(n, vivid, *whole))
          for n in ("before", "balloons", "oil", "afteroil", "confetti")}
print(counts)
assert counts["balloons"][2] > counts["before"][2] + 1000, "balloons in view"
assert counts["oil"][1] > counts["balloons"][1] + 300, "oil drops pouring from the can"
assert counts["confetti"][0] > counts["afteroil"][0] + 500, "confetti in view"
print("bought shows: ok")
PY

#!/usr/bin/env bash
# The aquarium bought with the fish button on car 1: 15 stars spent, water over the whole screen, algae on the
# car, and while the water is up neither the car nor a tool button reacts; without the fish touched it stays.
set -euo pipefail
carwash=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out/data"
printf '50\n' >"$out/data/starcountVelmo.txt"

cat >"$out/script.txt" <<EOF
9000 tap 240 128
16500 drag 400 290 60 290 300
17500 dump $out/before.json
17600 screenshot $out/before.png
18000 tap 320 285
18300 dump $out/launched.json
19900 screenshot $out/up.png
20000 dump $out/up.json
20200 tap 65 285
20600 path 1500 200 150 300 150 200 200
21400 dump $out/locked.json
60000 dump $out/late.json
60100 quit
EOF
"$carwash" --headless --seed 3 --script "$out/script.txt" --data-dir "$out/data" >"$out/console.txt" 2>&1

python3 - "$out" "$here" <<'PY'
import json, sys
out, here = sys.argv[1], sys.argv[2]
sys.path.insert(0, here)
from png_pixels import read_png

fails = []
def check(cond, msg):
    if not cond:
        fails.append(msg)

d = {k: json.load(open(f"{out}/{k}.json")) for k in ("before", "launched", "up", "locked", "late")}
lv = {k: v["level"] for k, v in d.items()}
check(not lv["before"]["aquariumactive"] and lv["before"]["total"] == 50, f"before: {lv['before']['total']}")
check(lv["launched"]["aquariumactive"], "the fish button did not start the aquarium")
check(d["launched"]["starfile"] == "35\n", f"star file after the launch: {d['launched']['starfile']!r}")
check(lv["up"]["layers"]["algae"] == 1, f"algae {lv['up']['layers']['algae']}")
check(lv["locked"]["currenttool"] == lv["before"]["currenttool"], "a tool button reacted under water")
check(not lv["locked"]["toolinuse"], "the car was washed under water")
check(lv["late"]["aquariumactive"] and d["late"]["globals"]["SpecialActionActive"], "the water went by itself")

# The water really draws: the sky at the top turns from the open blue into the aquarium's colour.
def mean(path, y0, y1):
    w, h, at = read_png(path)
    px = [at(x, y) for y in range(y0, y1, 3) for x in range(0, w, 7)]
    return [sum(p[c] for p in px) / len(px) for c in range(3)]
a, b = mean(f"{out}/before.png", 20, 80), mean(f"{out}/up.png", 20, 80)
check(sum(abs(x - y) for x, y in zip(a, b)) > 30, f"no water over the sky: {a} vs {b}")
if fails:
    print("\n".join(fails))
    sys.exit(1)
print("aquarium bought, water up, level locked, no time limit")
PY

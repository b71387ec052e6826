#!/usr/bin/env bash
# Dryer: a child picks car 1, scrolls the tool strip, takes tool 9 and blows the dryer over the car; every stretch of more than two whole seconds dries the water and lights a star of meter 9.
set -euo pipefail
bin="$(realpath "$1")"
out="$2"
rm -rf "$out"
mkdir -p "$out"
out="$(realpath "$out")"
cd "$out"
cat >"$out/script.txt" <<EOF2
9000 tap 240 128
# a slow drag of the strip, released in a later second: it stays 250 to the left
17000 down 400 283.5
17100 move 300 283.5
17200 move 150 283.5
18300 up 150 283.5
18600 tap 300 283.5
19200 path 19000 150 100 330 100 330 170 150 170 150 110 320 110 320 160 160 160 200 130
21500 screenshot $out/dryer.png
21500 dump mid.json
38600 dump end.json
38700 quit
EOF2
"$bin" --headless --script "$out/script.txt" --data-dir "$out/data" --seed 3 --trace "$out/trace.jsonl"
python3 - "$out" <<'EOF2'
import json, sys
out = sys.argv[1]
mid, endj = (json.load(open(f"{out}/{n}.json")) for n in ("mid", "end"))
end = endj["level"]
assert mid["level"]["stripx"] == -250 and mid["level"]["currenttool"] == 9, mid["level"]["currenttool"]
assert end["activestars"][8] == 5 and sum(end["activestars"]) == 5, end["activestars"]
# The rinse water above the car is dried away a 200th per step.
assert end["layers"]["rinse"] < mid["level"]["layers"]["rinse"] < 1, (mid["level"]["layers"], end["layers"])
assert endj["starfile"] == "5\n", repr(endj["starfile"])
trace = [json.loads(l) for l in open(f"{out}/trace.jsonl")]
stars = [t["t"] for t in trace if t.get("event") == "file.write" and t["path"].endswith("starcountVelmo.txt") and t["t"] > 19000]
gaps = [b - a for a, b in zip(stars, stars[1:])]
assert len(stars) == 5 and all(2000 < g <= 4100 for g in gaps), (stars, gaps)
assert any(t.get("event") == "sound.play" and t["channel"] == 17 and t["loops"] == -1
           for t in trace)
print("dryer ok: stars", [round(s) for s in stars])
EOF2

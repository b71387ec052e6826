#!/usr/bin/env bash
# Glow: a child picks car 1, scrolls the tool strip, takes tool 10 and draws glows over the car with the glow tool; every stretch of more than one whole second lights a star of meter 10.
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
18600 tap 364 283.5
19200 path 14000 150 100 330 100 330 170 150 170 150 110 320 110 320 160 160 160 200 130
21500 screenshot $out/glow.png
21500 dump mid.json
33600 dump end.json
33700 quit
EOF2
"$bin" --headless --script "$out/script.txt" --data-dir "$out/data" --seed 3 --trace "$out/trace.jsonl"
python3 - "$out" <<'EOF2'
import json, sys
out = sys.argv[1]
mid, endj = (json.load(open(f"{out}/{n}.json")) for n in ("mid", "end"))
end = endj["level"]
assert mid["level"]["stripx"] == -250 and mid["level"]["currenttool"] == 10, mid["level"]["currenttool"]
assert end["activestars"][9] == 5 and sum(end["activestars"]) == 5, end["activestars"]
assert endj["starfile"] == "5\n", repr(endj["starfile"])
trace = [json.loads(l) for l in open(f"{out}/trace.jsonl")]
stars = [t["t"] for t in trace if t.get("event") == "file.write" and t["path"].endswith("starcountVelmo.txt") and t["t"] > 19000]
gaps = [b - a for a, b in zip(stars, stars[1:])]
assert len(stars) == 5 and all(1000 < g <= 3100 for g in gaps), (stars, gaps)
# The glow sound comes again whenever its channel is free while glowing.
glows = [t["t"] for t in trace if t.get("event") == "sound.play" and t["channel"] == 18]
assert len(glows) >= 10 and glows[0] >= 19200, glows
print("glow ok:", len(glows), "glow sounds, stars", [round(s) for s in stars])
EOF2

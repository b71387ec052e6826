#!/usr/bin/env bash
# Wand: a child picks car 1, scrolls the tool strip, takes tool 8 and waves the magic wand over the car; every stretch of more than three whole seconds lights a star of meter 8 and raises the shimmer.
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
18600 tap 236 283.5
19200 path 24000 150 100 330 100 330 170 150 170 150 110 320 110 320 160 160 160 200 130
21500 screenshot $out/wand.png
21500 dump mid.json
43600 dump end.json
43700 quit
EOF2
"$bin" --headless --script "$out/script.txt" --data-dir "$out/data" --seed 3 --trace "$out/trace.jsonl"
python3 - "$out" <<'EOF2'
import json, sys
out = sys.argv[1]
mid, endj = (json.load(open(f"{out}/{n}.json")) for n in ("mid", "end"))
end = endj["level"]
assert mid["level"]["stripx"] == -250 and mid["level"]["currenttool"] == 8, mid["level"]["currenttool"]
# A star needs more than three whole seconds of its own stretch: none in the first 2.3 s of waving.
assert mid["level"]["activestars"][7] == 0, mid["level"]["activestars"]
assert end["activestars"][7] == 5 and sum(end["activestars"]) == 5, end["activestars"]
# Every star raised the shimmer a tenth; the full meter then tops it up to about a half.
assert 0.5 <= end["layers"]["water1"] < 0.7, end["layers"]
assert endj["starfile"] == "5\n", repr(endj["starfile"])
trace = [json.loads(l) for l in open(f"{out}/trace.jsonl")]
stars = [t["t"] for t in trace if t.get("event") == "file.write" and t["path"].endswith("starcountVelmo.txt") and t["t"] > 19000]
gaps = [b - a for a, b in zip(stars, stars[1:])]
assert len(stars) == 5 and all(3000 < g <= 5100 for g in gaps), (stars, gaps)
print("wand ok: stars", [round(s) for s in stars])
EOF2

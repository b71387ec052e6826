#!/usr/bin/env bash
# Water jet: a child picks car 1, takes the jet and sweeps its stream row by row over the car until all five
# splats are washed off; each splat lights one star of meter 6, and the spray sound plays while one is hit.
set -euo pipefail
bin="$(realpath "$1")"
out="$2"
rm -rf "$out"
mkdir -p "$out"
out="$(realpath "$out")"
cd "$out"
python3 - "$out" >"$out/script.txt" <<'EOF2'
import sys
out = sys.argv[1]
print("9000 tap 240 128")
print("17000 tap 358 283.5")  # button 6
# The stream hits about (109, 24) to the upper left of the finger: rows of the impact point 20 apart,
# slow enough that every splat is under it for well over a hundred frames.
pts = []
for k, iy in enumerate(range(10, 231, 20)):
    for ix in ((100, 350) if k % 2 == 0 else (350, 100)):
        pts += [ix + 109, iy + 24]
print("17600 path 26000 " + " ".join(map(str, pts)))
print(f"21000 screenshot {out}/jet.png")
print("21000 dump mid.json")
print("44000 dump end.json")
print("44100 quit")
EOF2
"$bin" --headless --script "$out/script.txt" --data-dir "$out/data" --seed 3 --trace "$out/trace.jsonl"
python3 - "$out" <<'EOF2'
import json, sys
out = sys.argv[1]
mid = json.load(open(f"{out}/mid.json"))["level"]
endj = json.load(open(f"{out}/end.json"))
end = endj["level"]
assert mid["currenttool"] == 6, mid["currenttool"]
splats = end["layers"]["splats"]
assert splats == [0, 0, 0, 0, 0], splats
assert end["activestars"][5] == 5 and sum(end["activestars"]) == 5, end["activestars"]
# Each star is the number of splats gone by then.
gone_mid = sum(a <= 0 for a in mid["layers"]["splats"])
assert mid["activestars"][5] == gone_mid, (mid["activestars"], mid["layers"]["splats"])
assert endj["starfile"] == "5\n", repr(endj["starfile"])
trace = [json.loads(l) for l in open(f"{out}/trace.jsonl")]
sprays = [t for t in trace if t.get("event") == "sound.play" and t["channel"] == 8]
assert sprays and all(t["sound"].endswith("spray_03.mp3") and t["loops"] == -1 for t in sprays), sprays[:3]
vols = [round(t["volume"], 3) for t in trace if t.get("event") == "channel.volume" and t["channel"] == 14]
assert 1.0 in vols and 0.3 in vols, vols[:10]
print("jet ok:", len(sprays), "spray starts")
EOF2

#!/usr/bin/env bash
# Shower: after a little foam, the child showers the car; each rinse step brings the water a fifth further
# down and lights one star 1900 ms later; the sixth step finds the water at rest and gives nothing.
set -euo pipefail
bin="$(realpath "$1")"
out="$2"
rm -rf "$out"
mkdir -p "$out"
out="$(realpath "$out")"
cd "$out"
cat >"$out/script.txt" <<'EOF'
9000 tap 240 128
16500 path 3000 140 120 340 120 340 160 140 160
20000 tap 100 282
20600 path 13500 200 90 300 90 300 100 180 100 180 90 320 90 240 95
31000 dump five.json
34100 up 240 95
34200 dump end.json
34300 quit
EOF
# Star times: every rinse step's star comes 1900 ms after it began.
for t in 21600 23500 25400 27300 29200; do echo "$t dump at$t.json"; done >>"$out/script.txt"
sort -n -s -k1,1 -o "$out/script.txt" "$out/script.txt"
"$bin" --headless --script "$out/script.txt" --data-dir "$out/data" --seed 3 --trace "$out/trace.jsonl"
python3 - "$out" <<'EOF'
import json, sys
out = sys.argv[1]
load = lambda n: json.load(open(f"{out}/{n}"))
end, five = load("end.json"), load("five.json")
lv = end["level"]
assert lv["currenttool"] == 2, lv
assert five["level"]["activestars"][1] == 5, five["level"]["activestars"]
assert lv["activestars"][1] == 5, lv["activestars"]
foamstars = lv["activestars"][0]
# The meter lights one star per rinse step, never two at once.
counts = [load(f"at{t}.json")["level"]["activestars"][1] for t in (21600, 23500, 25400, 27300, 29200)]
assert counts == [0, 1, 2, 3, 4], counts
assert lv["layers"]["rinse"] == 1.0, lv["layers"]
# The shower over a car without oil leaves the algae alone.
assert lv["layers"]["algae"] == 0.0 and lv["layers"]["oil"] == 0.0, lv["layers"]
# The falling water washed foam, and each item washed off lowers the dirt layers a little.
assert lv["layers"]["dirt2"] < 1.0, lv["layers"]
assert end["starfile"] == f"{5 + foamstars}\n", (end["starfile"], foamstars)
trace = [json.loads(l) for l in open(f"{out}/trace.jsonl")]
loops = [e for e in trace if e["event"] == "sound.play" and e["channel"] == 10]
assert loops and loops[0]["sound"].endswith("action2.mp3") and loops[0]["loops"] == -1, loops
stops = [e for e in trace if e["event"] == "sound.stop" and e["channel"] == 10 and e["t"] >= 34100]
assert stops, "lifting the finger stops the shower's sound"
print("shower ok:", counts, "dirt2", lv["layers"]["dirt2"])
EOF

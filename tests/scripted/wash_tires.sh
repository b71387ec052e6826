#!/usr/bin/env bash
# Tire brush: the child scrubs the front tire, then the back one, in small circles until both are clean;
# meter 3 lights at the dirt windows of both tires.
set -euo pipefail
bin="$(realpath "$1")"
out="$2"
rm -rf "$out"
mkdir -p "$out"
out="$(realpath "$out")"
cd "$out"
cat >"$out/script.txt" <<'EOF'
9000 tap 240 128
17000 tap 165 282
17500 path 8000 98 195 110 185 122 195 110 205 98 195 110 185 122 195 110 205 98 195 110 185 122 195 110 205 98 195 110 185 122 195 110 205 98 195 110 185 122 195 110 205 98 195 110 185 122 195 110 205 98 195 110 185 122 195 110 205 98 195 110 185 122 195 110 205 98 195 110 185 122 195 110 205
25700 dump front.json
26000 path 8000 368 195 380 185 392 195 380 205 368 195 380 185 392 195 380 205 368 195 380 185 392 195 380 205 368 195 380 185 392 195 380 205 368 195 380 185 392 195 380 205 368 195 380 185 392 195 380 205 368 195 380 185 392 195 380 205 368 195 380 185 392 195 380 205 368 195 380 185 392 195 380 205
34200 dump end.json
34300 quit
EOF
"$bin" --headless --script "$out/script.txt" --data-dir "$out/data" --seed 3 --trace "$out/trace.jsonl"
python3 - "$out" <<'EOF'
import json, sys
out = sys.argv[1]
load = lambda n: json.load(open(f"{out}/{n}"))
front, end = load("front.json")["level"], load("end.json")["level"]
assert front["currenttool"] == 3, front
# The front tire alone: its two windows (0.5 to 0.6 and 0.1 to 0.2).
assert front["layers"]["tire1dirt"] == 0.0 and front["layers"]["tire2dirt"] == 1.0, front["layers"]
assert front["activestars"][2] == 2, front["activestars"]
assert end["layers"]["tire1dirt"] == 0.0 and end["layers"]["tire2dirt"] == 0.0, end["layers"]
assert end["activestars"][2] == 5, end["activestars"]
assert sum(end["activestars"]) == 5 and load("end.json")["starfile"] == "5\n"
trace = [json.loads(l) for l in open(f"{out}/trace.jsonl")]
hard = [e for e in trace if e["event"] == "sound.play" and e["channel"] == 24]
assert hard and all(e["sound"].endswith("action3_hart.mp3") for e in hard), hard[:3]
print("tires ok:", end["activestars"][2], "stars,", len(hard), "scrub sounds")
EOF

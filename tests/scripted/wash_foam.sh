#!/usr/bin/env bash
# Foam: a child picks car 1 and rubs the sponge back and forth over the body until meter 1 is full.
set -euo pipefail
bin="$(realpath "$1")"
out="$2"
rm -rf "$out"
mkdir -p "$out"
out="$(realpath "$out")"
cd "$out"
cat >"$out/script.txt" <<'EOF'
9000 tap 240 128
# the car stands and input opens at about 16 s
16500 path 7000 120 100 360 100 360 180 120 180 120 120 340 120 340 160 140 160
20000 dump mid.json
23600 path 7000 200 140 300 140 300 110 180 110 180 170 320 170 250 130 150 150
31000 dump end.json
31100 quit
EOF
"$bin" --headless --script "$out/script.txt" --data-dir "$out/data" --seed 3 --trace "$out/trace.jsonl"
python3 - "$out" <<'EOF'
import json, sys
out = sys.argv[1]
mid = json.load(open(f"{out}/mid.json"))["level"]
end = json.load(open(f"{out}/end.json"))["level"]
assert mid["currenttool"] == 1, mid
# Foam items come one per 100 ms busy time at most; stars at the 20th, 40th, 60th, 80th and 110th.
n = mid["foamitems"]
assert 20 <= n < 110, n
assert mid["activestars"][0] == sum(n >= k for k in (20, 40, 60, 80, 110)), (n, mid["activestars"])
assert end["foamitems"] >= 110, end["foamitems"]
assert end["activestars"][0] == 5, end["activestars"]
assert sum(end["activestars"]) == 5, end["activestars"]
starfile = json.load(open(f"{out}/end.json"))["starfile"]
assert starfile == "5\n", repr(starfile)
writes = [json.loads(l) for l in open(f"{out}/trace.jsonl") if '"file.write"' in l]
assert [w["content"] for w in writes if w["path"].endswith("starcountVelmo.txt")][-5:] == \
    ["1\n", "2\n", "3\n", "4\n", "5\n"], writes
sounds = [json.loads(l) for l in open(f"{out}/trace.jsonl") if '"sound.play"' in l]
assert any(s["channel"] == 9 and s["sound"].endswith("action1.mp3") for s in sounds)
print("foam ok:", n, "items at 20 s,", end["foamitems"], "at the end")
EOF

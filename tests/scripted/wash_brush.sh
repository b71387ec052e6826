#!/usr/bin/env bash
# Roller brush: the child brushes the car for about twenty seconds; every stretch of more than three whole
# seconds lights one star of meter 4, and the spinning brush wipes the dirt and blows bubbles.
set -euo pipefail
bin="$(realpath "$1")"
out="$2"
rm -rf "$out"
mkdir -p "$out"
out="$(realpath "$out")"
cd "$out"
cat >"$out/script.txt" <<'EOF'
9000 tap 240 128
17000 tap 230 282
# the first step at 17.5 s starts the spin: the period begins in whole second 17
17500 path 20500 140 110 340 110 340 170 140 170 140 110 340 110 340 170 140 170 140 110 340 110 340 170 140 170 140 110 340 110 340 170 140 170 140 110 340 110 340 170 140 170 140 110 340 110 340 170 140 170 240 140
20900 dump s20.json
21200 dump s21.json
24900 dump s24.json
25200 dump s25.json
38100 dump end.json
38200 quit
EOF
"$bin" --headless --script "$out/script.txt" --data-dir "$out/data" --seed 3 --trace "$out/trace.jsonl"
python3 - "$out" <<'EOF'
import json, sys
out = sys.argv[1]
load = lambda n: json.load(open(f"{out}/{n}"))
meter = lambda n: load(n)["level"]["activestars"][3]
# Whole second 20 is only 3 after 17: no star yet; it comes with the first step in second 21.
assert [meter(n) for n in ("s20.json", "s21.json", "s24.json", "s25.json")] == [0, 1, 1, 2], \
    [meter(n) for n in ("s20.json", "s21.json", "s24.json", "s25.json")]
end = load("end.json")
lv = end["level"]
assert lv["currenttool"] == 4 and lv["activestars"][3] == 5, lv["activestars"]
assert lv["layers"]["dirt1"] < 0.5, lv["layers"]
assert 0.2 - 0.0021 <= lv["layers"]["dirt2"] < 1.0, lv["layers"]
assert end["starfile"] == "5\n", end["starfile"]
trace = [json.loads(l) for l in open(f"{out}/trace.jsonl")]
loop = [e for e in trace if e["event"] == "sound.play" and e["channel"] == 12]
assert loop and loop[0]["sound"].endswith("action4.mp3") and loop[0]["loops"] == -1, loop
print("brush ok: dirt1", round(lv["layers"]["dirt1"], 3), "dirt2", round(lv["layers"]["dirt2"], 3))
EOF

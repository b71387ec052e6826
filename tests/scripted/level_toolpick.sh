#!/bin/bash
# Picking tools on the bar: the new tool shows up where the one in hand stood, over the car or over the
# bar; a tap on the tool already in hand changes nothing but the click; a touch on the tool where it lies
# over the bar drags the tool.
set -euo pipefail
carwash="$1"
out="$2"
rm -rf "$out" && mkdir -p "$out"
btn() { echo "$((6 + 64 * ($1 - 1) + 32)) 283.5"; }   # centre of button n with the strip at rest
cat > "$out/script.txt" <<SCRIPT
8000 tap 240 130
17000 drag 240 150 330 190 400
17600 dump $out/moved.json
17700 tap $(btn 3)
17800 dump $out/picked3.json
18300 dump $out/shown3.json
18500 path 600 240 150 280 200 300 262
19400 dump $out/overbar.json
19500 tap $(btn 2)
20000 dump $out/picked2.json
20200 tap $(btn 2)
20700 dump $out/again2.json
21000 drag 300 262 350 200 300
21500 dump $out/dragged.json
21600 quit
SCRIPT
"$carwash" --headless --script "$out/script.txt" --data-dir "$out/data" --seed 9 --trace "$out/trace.jsonl" \
  > "$out/stdout.txt" 2>&1
python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
d = {n: json.load(open(f"{out}/{n}.json"))["level"]
     for n in ("moved", "picked3", "shown3", "overbar", "picked2", "again2", "dragged")}
pos = lambda lv: (round(lv["toolx"], 3), round(lv["tooly"], 3))
assert d["moved"]["currenttool"] == 1 and pos(d["moved"]) == (330, 190), pos(d["moved"])
assert d["picked3"]["currenttool"] == 3 and pos(d["picked3"]) == (330, 190), (d["picked3"]["currenttool"], pos(d["picked3"]))
# The path's last move falls a frame short of its end; the tool stays under that move, over the bar.
bar = pos(d["overbar"])
assert abs(bar[0] - 300) < 2 and abs(bar[1] - 262) < 2 and bar[1] > 283.5 - 36.5, bar
assert d["picked2"]["currenttool"] == 2 and pos(d["picked2"]) == bar, pos(d["picked2"])
assert d["again2"]["currenttool"] == 2 and pos(d["again2"]) == bar
# A touch that begins on the tool where it overlaps the bar drags the tool, not the strip.
assert pos(d["dragged"]) == (350, 200), pos(d["dragged"])
assert all(lv["stripx"] == 0 for lv in d.values()), "neither a tap nor the tool drag may move the strip"
trace = [json.loads(l) for l in open(f"{out}/trace.jsonl")]
taps = [e["t"] for e in trace if e["event"] == "sound.play" and e["channel"] == 4 and e["t"] > 17000]
assert len(taps) == 3, taps  # every button tap clicks, also the repeated one
print("tool pick: ok")
PY

#!/bin/bash
# The drive-in: until the car stands (4000 ms after the set-up) the back button, the tab, the tool buttons
# and the car ignore the child; right after, the same tap on a tool button selects it.
set -euo pipefail
carwash="$1"
out="$2"
rm -rf "$out" && mkdir -p "$out"
python3 - "$out" > "$out/script.txt" <<'PY'
import sys
d = sys.argv[1]
print("8000 tap 240 130")                 # car 1; the set-up follows about 2700 ms later
print("13700 tap 19 14")                  # the back button (it has faded in by now)
print("13900 tap 36 239.5")               # the tab
print("14100 tap 102 283.5")              # tool button 2, risen already
print("14300 drag 200 120 300 150 200")   # over the car
for t in range(13000, 15600, 50):
    print(f"{t} dump {d}/d{t}.json")
print("15700 tap 102 283.5")
print("16200 dump " + d + "/after.json")
print("16300 quit")
PY
"$carwash" --headless --script "$out/script.txt" --data-dir "$out/data" --seed 6 --trace "$out/trace.jsonl" \
  > "$out/stdout.txt" 2>&1
python3 - "$out" <<'PY'
import glob, json, os, sys
out = sys.argv[1]
trace = [json.loads(l) for l in open(f"{out}/trace.jsonl")]
setup = [e["t"] for e in trace if e["event"] == "scene.show" and e["scene"] == "levels.level1"
         and e["phase"] == "will"]
assert len(setup) == 1, setup
S = setup[0]
dumps = sorted((int(os.path.basename(p)[1:-5]), json.load(open(p))) for p in glob.glob(f"{out}/d*.json"))
opened = [t for t, d in dumps if d["globals"]["buttonsactive"] == 1]
assert opened, "the input never opened"
first = opened[0]
# Dumps are 50 ms apart: the gate opens between the last closed dump and the first open one.
assert S + 4000 <= first < S + 4000 + 50 + 17, (S, first)
for t, d in dumps:
    assert d["scene"] == "levels.level1", (t, d["scene"])
    lv = d["level"]
    if t < first:
        assert lv["carx"] < 240, (t, lv["carx"])
    # Nothing tried during the drive-in took: no slide, no other tool, no tool drag, no way out.
    assert lv["baronscreen"] is True and lv["bary"] == 283.5, (t, lv["bary"])
    assert lv["currenttool"] == 1 and (lv["toolx"], lv["tooly"]) == (240.0, 224.0), (t, lv)
    assert lv["toolinuse"] is False, (t, lv)
    # Moving over the car lays nothing; the release is never gated, so its effect step may lay one item.
    assert lv["foamitems"] == 0 if t < 14500 else lv["foamitems"] <= 1, (t, lv["foamitems"])
    assert d["state"]["returnTo"] == "mainmenu"
assert dumps[-1][1]["level"]["carx"] == 240.0
assert not any(e["event"] == "sound.play" and e["channel"] in (3, 4) for e in trace if S <= e["t"] < S + 4000), \
    "no click may sound during the drive-in"
after = json.load(open(f"{out}/after.json"))["level"]
assert after["currenttool"] == 2, after["currenttool"]
assert not any(e["event"] == "scene.hide" and e["scene"] == "levels.level1" for e in trace)
print("drive-in gate: ok, open at", first - S, "ms after the set-up")
PY

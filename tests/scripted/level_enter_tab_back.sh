#!/bin/bash
# Enter car 1 from the menu, wait for the drive-in, slide the bar away, then leave by the back key.
set -euo pipefail
carwash="$1"
out="$2"
rm -rf "$out" && mkdir -p "$out"
cat > "$out/script.txt" <<SCRIPT
9500 tap 240 160
14000 dump $out/driving.json
21000 dump $out/washing.json
21100 tap 36 238
22000 dump $out/hidden.json
22100 key back
28000 dump $out/left.json
28100 quit
SCRIPT
"$carwash" --headless --script "$out/script.txt" --data-dir "$out/data" --seed 5 --trace "$out/trace.jsonl" \
  > "$out/stdout.txt" 2>&1
python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
d = {n: json.load(open(f"{out}/{n}.json")) for n in ["driving", "washing", "hidden", "left"]}
assert d["driving"]["scene"] == "levels.level1", d["driving"]["scene"]
assert d["driving"]["globals"]["buttonsactive"] == 0, "input must stay closed during the drive-in"
assert d["driving"]["level"]["carx"] < 240
w = d["washing"]
assert w["globals"]["buttonsactive"] == 1 and w["level"]["carx"] == 240.0, w["level"]
assert w["level"]["activestars"] == [0] * 15 and w["level"]["currenttool"] == 1
assert w["state"]["returnTo"] == "mainmenu"
h = d["hidden"]["level"]
assert h["baronscreen"] is False and abs(h["bary"] - (w["level"]["bary"] + 70)) < 1e-3, h
assert d["left"]["scene"] == "mainmenu" and d["left"]["level"] is None, d["left"]["scene"]
shows = [json.loads(l) for l in open(f"{out}/trace.jsonl") if '"scene.show"' in l]
assert any(s["scene"] == "levels.level1" and s["phase"] == "did" for s in shows)
print("ok")
PY

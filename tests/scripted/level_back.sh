#!/bin/bash
# Leaving a wash: the back button (the menu then opens on the car just washed), the back key once the car
# stands and the back key during the drive-in (both lead to the menu on tile 1).
set -euo pipefail
carwash="$1"
out="$2"
rm -rf "$out" && mkdir -p "$out"
cat > "$out/script.txt" <<SCRIPT
8000 tap 431.5 134.4
8300 tap 431.5 134.4
9000 tap 240 130
16000 dump $out/washing.json
16100 tap 19 14
16200 dump $out/leaving.json
21000 dump $out/menu1.json
21100 tap 240 130
28000 dump $out/washing2.json
28100 key back
33000 dump $out/menu2.json
33100 tap 240 130
37300 key back
42000 dump $out/menu3.json
42100 quit
SCRIPT
"$carwash" --headless --script "$out/script.txt" --data-dir "$out/data" --seed 10 --trace "$out/trace.jsonl" \
  > "$out/stdout.txt" 2>&1
python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
d = {n: json.load(open(f"{out}/{n}.json")) for n in ("washing", "leaving", "menu1", "washing2", "menu2", "menu3")}
trace = [json.loads(l) for l in open(f"{out}/trace.jsonl")]
shows = [e["t"] for e in trace if e["event"] == "scene.show" and e["phase"] == "will" and e["scene"] == "levels.level1"]
hides = [e["t"] for e in trace if e["event"] == "scene.hide" and e["phase"] == "will" and e["scene"] == "levels.level1"]
assert len(shows) == 3 and len(hides) == 3, (shows, hides)

# The back button.
assert d["washing"]["scene"] == "levels.level1" and d["washing"]["globals"]["objectnumber"] == 3
assert d["washing"]["level"]["carbody"].endswith("object_mainbody_3.png")
lv = d["leaving"]["level"]
assert d["leaving"]["curtain"]["closing"] is True, d["leaving"]["curtain"]
assert lv["bonusstar"]["visible"] is False
tap = 16100
near = [e for e in trace if tap <= e["t"] < tap + 100]
assert any(e["event"] == "sound.play" and e["channel"] == 3 for e in near), "the click"
assert any(e["event"] == "channel.volume" and e["channel"] == 2 and e["volume"] == 0 and e["fade"] == 1200
           for e in near), "the music fades out"
assert d["menu1"]["scene"] == "mainmenu" and d["menu1"]["level"] is None
assert d["menu1"]["menu"]["currentSlide"] == 3 and d["menu1"]["globals"]["lastlevel"] == 3

# The back key once the car stands, and during the drive-in: the menu, on tile 1.
assert d["washing2"]["level"]["carbody"].endswith("object_mainbody_3.png")
for n in ("menu2", "menu3"):
    m = d[n]
    assert m["scene"] == "mainmenu" and m["level"] is None, (n, m["scene"])
    assert m["globals"]["objectnumber"] == 1 and m["globals"]["lastlevel"] == 1, (n, m["globals"])
    assert m["menu"]["currentSlide"] == 1, (n, m["menu"]["currentSlide"])
assert 37300 - shows[2] < 4000, "the third back key must come during the drive-in"
assert hides[2] < shows[2] + 4000 + 1700, (shows[2], hides[2])
# Nothing was earned, so nothing but the menu's reads rewrote the star file.
assert d["menu3"]["starfile"] == "0\n"
print("back button and key: ok")
PY

#!/usr/bin/env bash
# Into a wash of car 7 and back: by the play scene's back button the menu opens on tile 7 with dot 7
# lit; by the back key it opens on tile 1. The total shown is the star file's each time.
set -euo pipefail
carwash="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out/data"
printf '4\n' > "$out/data/starcountVelmo.txt"

R=431.5
Y=134.4
{
  t=8000
  for i in $(seq 1 6); do echo "$t tap $R $Y"; t=$((t + 300)); done
  echo "$((t + 600)) dump $out/on7.json"
  echo "$((t + 800)) tap 240 130"               # car 7
  # The tile's press animation, the curtain and the 4000 ms drive-in come before the level takes input.
  echo "$((t + 9000)) dump $out/level.json"
  echo "$((t + 9200)) tap 12 10"                # the play scene's back button, top-left
  echo "$((t + 15000)) dump $out/back.json"
  echo "$((t + 15200)) tap 240 130"             # car 7 again
  echo "$((t + 24000)) key back"
  echo "$((t + 30000)) dump $out/key.json"
  echo "$((t + 30100)) quit"
} > "$out/script.txt"

"$carwash" --headless --seed 1 --script "$out/script.txt" --data-dir "$out/data" --trace "$out/trace.jsonl"

python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
def load(n): return json.load(open(f"{out}/{n}.json"))
fails = []
def check(name, got, want):
    if got != want: fails.append(f"{name}: got {got!r}, want {want!r}")

m = load("on7")["menu"]
check("paged to 7", m["currentSlide"], 7)
d = load("level")
check("in the wash", d["scene"], "levels.level1")
check("car 7", d["globals"]["objectnumber"], 7)
for n, tile in (("back", 7), ("key", 1)):
    d = load(n)
    check(n + " scene", d["scene"], "mainmenu")
    m = d["menu"]
    if m is None:
        continue
    check(n + " slide", m["currentSlide"], tile)
    check(n + " centred", m["centredTile"], tile)
    check(n + " dot", m["litDots"], [tile])
    check(n + " lastlevel", d["globals"]["lastlevel"], tile)
    total = int(d["starfile"].strip())
    check(n + " total", d["state"]["starcounter"], total)
    check(n + " digits", m["digits"]["shown"], str(total))
    check(n + " digits in front", m["digits"]["inFront"], True)

shows = [json.loads(l) for l in open(f"{out}/trace.jsonl")]
menus = [e for e in shows if e["event"] == "scene.show" and e["scene"] == "mainmenu" and e["phase"] == "did"]
check("menu shown three times", len(menus), 3)
if fails:
    print("\n".join(fails))
    sys.exit(1)
print("menu round trip: ok")
PY

#!/usr/bin/env bash
# The menu's carousel from outside: swipes page, snap back or tap; the arrows page and grey out at
# both ends; the star total shown is the star file's.
set -euo pipefail
carwash="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out/data"
printf '17\n' > "$out/data/starcountVelmo.txt"

R=431.5   # right arrow: right edge - 48.5
L=48.5
Y=134.4   # arrows at 0.42 of the height
{
  echo "8000 dump $out/open.json"
  echo "8200 drag 240 130 190 130 300"      # 50 to the left: next tile
  echo "9200 dump $out/paged.json"
  echo "9400 drag 240 130 210 130 300"      # 30: snaps back
  echo "10400 dump $out/snapped.json"
  t=10600
  for i in $(seq 1 11); do echo "$t tap $R $Y"; t=$((t + 300)); done
  echo "$((t + 600)) dump $out/last.json"
  echo "$((t + 800)) tap $R $Y"             # grey: nothing
  echo "$((t + 1400)) dump $out/last2.json"
  t=$((t + 1600))
  for i in $(seq 1 12); do echo "$t tap $L $Y"; t=$((t + 300)); done
  echo "$((t + 200)) tap $L $Y"             # grey: nothing
  echo "$((t + 900)) dump $out/first.json"
  echo "$((t + 1000)) drag 240 130 243 130 200"   # 3 units: a tap
  echo "$((t + 1400)) dump $out/tapped.json"
  echo "$((t + 1500)) quit"
} > "$out/script.txt"

"$carwash" --headless --seed 1 --script "$out/script.txt" --data-dir "$out/data" --trace "$out/trace.jsonl"

python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
def load(n): return json.load(open(f"{out}/{n}.json"))
fails = []
def check(name, got, want):
    if got != want: fails.append(f"{name}: got {got!r}, want {want!r}")

d = load("open")
check("open scene", d["scene"], "mainmenu")
m = d["menu"]
check("open slide", m["currentSlide"], 1)
check("open centred", m["centredTile"], 1)
check("open dot", m["litDots"], [1])
check("open total", d["state"]["starcounter"], 17)
check("open digits", m["digits"]["shown"], "17")
check("open digits in front", m["digits"]["inFront"], True)
check("open star file", d["starfile"], "17\n")
check("open left grey", (m["arrows"]["btn_left"]["active"], round(m["arrows"]["btn_left"]["alpha"], 2)), (False, 0.65))

for n, slide in (("paged", 2), ("snapped", 2), ("last", 13), ("last2", 13), ("first", 1)):
    m = load(n)["menu"]
    check(n + " slide", m["currentSlide"], slide)
    check(n + " centred", m["centredTile"], slide)
    check(n + " dot", m["litDots"], [slide])
m = load("last")["menu"]
check("right grey at 13", (m["arrows"]["btn_right"]["active"], round(m["arrows"]["btn_right"]["alpha"], 2)), (False, 0.65))
m = load("first")["menu"]
check("left grey at 1", m["arrows"]["btn_left"]["active"], False)
check("right active at 1", m["arrows"]["btn_right"]["active"], True)

d = load("tapped")
check("tap nextscene", d["state"]["nextscene"], "levels.level1")
check("tap returnTo", d["state"]["returnTo"], "mainmenu")

if fails:
    print("\n".join(fails))
    sys.exit(1)
print("menu carousel: ok")
PY

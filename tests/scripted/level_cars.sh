#!/bin/bash
# Every car from the menu: tile 1, then leave by the back button (the menu opens on the car just washed),
# step right once and enter the next, up to car 12. A second run in German enters cars 2 and 10.
set -euo pipefail
carwash="$1"
out="$2"
rm -rf "$out" && mkdir -p "$out/en" "$out/de"

# One entry: tap the tile in the middle, wait for the drive-in, tap the back button, wait for the menu.
python3 - "$out/en" > "$out/en/script.txt" <<'PY'
import sys
d, t = sys.argv[1], 8000
for n in range(1, 13):
    print(f"{t} tap 240 130")
    print(f"{t + 7000} dump {d}/car{n}.json")
    print(f"{t + 7100} tap 19 14")
    if n in (5, 9):  # the 6th and the 10th menu show ask for a rating; the back key says no
        print(f"{t + 11500} key back")
    print(f"{t + 12000} dump {d}/menu{n}.json")
    if n < 12:
        print(f"{t + 12100} tap 431.5 134.4")
    t += 13000
print(f"{t} quit")
PY
python3 - "$out/de" > "$out/de/script.txt" <<'PY'
import sys
d = sys.argv[1]
print(f"8000 tap 431.5 134.4\n8800 tap 240 130\n15800 dump {d}/car2.json\n15900 tap 19 14")
for i in range(8):
    print(f"{20800 + 300 * i} tap 431.5 134.4")
print(f"23600 tap 240 130\n30600 dump {d}/car10.json\n30700 quit")
PY
for lang in en de; do
  "$carwash" --headless --lang $lang --script "$out/$lang/script.txt" --data-dir "$out/$lang/data" --seed 4 \
    --trace "$out/$lang/trace.jsonl" > "$out/$lang/stdout.txt" 2>&1
done

python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
fails = []
def check(name, got, want):
    if got != want:
        fails.append(f"{name}: got {got!r}, want {want!r}")

# Engine sound and the engine channel's volume of each car.
ENGINE = [2, 2, 3, 3, 3, 2, 3, 3, 3, 2, 1, 3]
VOLUME25 = [0.4, 0.5, 1, 0.5, 0.3, 0.3, 1, 0.2, 1, 0.7, 1, 1]

for n in range(1, 13):
    d = json.load(open(f"{out}/en/car{n}.json"))
    check(f"car {n} scene", d["scene"], "levels.level1")
    lv = d["level"]
    if lv is None:
        fails.append(f"car {n}: no level in the dump")
        continue
    check(f"car {n} body", lv["carbody"], f"images/washingobjects/object_mainbody_{n}.png")
    check(f"car {n} saucer", lv["ufo"], n <= 10)
    check(f"car {n} parked", lv["carx"], 240.0)
    check(f"car {n} input open", d["globals"]["buttonsactive"], 1)
    check(f"car {n} objectnumber", d["globals"]["objectnumber"], n)
    check(f"car {n} lastlevel", d["globals"]["lastlevel"], n)
    check(f"car {n} meters", lv["activestars"], [0] * 15)
    check(f"car {n} tool", lv["currenttool"], 1)
    check(f"car {n} move-out hidden", lv["moveoutbutton"]["alpha"], 0.0)
    m = json.load(open(f"{out}/en/menu{n}.json"))
    check(f"after car {n} scene", m["scene"], "mainmenu")
    check(f"after car {n} level gone", m["level"], None)
    check(f"after car {n} menu on the car", m["menu"] and m["menu"]["currentSlide"], n)

trace = [json.loads(l) for l in open(f"{out}/en/trace.jsonl")]
entries = [e["t"] for e in trace if e["event"] == "scene.show" and e["scene"] == "levels.level1" and e["phase"] == "will"]
check("entries", len(entries), 12)
check("teardowns", sum(e["event"] == "scene.destroy" and e.get("scene") == "levels.level1" for e in trace), 12)
entries.append(float("inf"))
for n in range(1, 13):
    span = [e for e in trace if entries[n - 1] <= e["t"] < entries[n]]
    plays = {}  # the first sound on each channel: the level's, not the menu's after it
    for e in span:
        if e["event"] == "sound.play":
            plays.setdefault(e["channel"], e["sound"])
    check(f"car {n} music", plays.get(2), "sounds/Orlin/LevelTheme.mp3")
    check(f"car {n} engine", plays.get(25), f"sounds/Orlin/cars/engine_{ENGINE[n - 1]}.mp3")
    # Set during the set-up; the menu sets its own volumes after the level is left.
    vol = [e["volume"] for e in span if e["event"] == "channel.volume" and e["channel"] == 25
           and not e["fade"] and e["t"] == entries[n - 1]]
    check(f"car {n} engine volume", vol[-1] if vol else None, VOLUME25[n - 1])

for n in (2, 10):
    d = json.load(open(f"{out}/de/car{n}.json"))
    check(f"de car {n} scene", d["scene"], "levels.level1")
    check(f"de car {n} body", d["level"] and d["level"]["carbody"],
          f"images/washingobjects/object_mainbody_{n}_de.png")

if fails:
    print("\n".join(fails))
    sys.exit(1)
print("level cars: ok")
PY

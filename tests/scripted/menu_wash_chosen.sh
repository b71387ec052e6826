#!/bin/bash
# Once a car is tapped the menu is leaving: an arrow or a swipe right after does not slide the carousel
# to another car, and the tapped car is the one washed. A video started from the reward button just
# before a car is tapped ends in the play scene and still gives its five stars, saved at once.
set -euo pipefail
carwash="$1"
out="$2"
rm -rf "$out" && mkdir -p "$out"

run() {  # name, stars; the script on stdin
  local d="$out/$1"
  mkdir -p "$d/data"
  printf '%s\n' "$2" > "$d/data/starcountVelmo.txt"
  sed "s#@#$d#g" > "$d/script.txt"
  "$carwash" --headless --script "$d/script.txt" --data-dir "$d/data" --seed 6 --trace "$d/trace.jsonl" \
    > "$d/stdout.txt" 2>&1
}

run arrow 7 <<EOT
8000 tap 240 130
8300 tap 431.5 134.4
8700 tap 431.5 134.4
9000 dump @/chosen.json
16000 dump @/level.json
16100 quit
EOT

run swipe 7 <<EOT
8000 tap 240 130
8200 drag 320 130 120 130 200
9000 dump @/chosen.json
16000 dump @/level.json
16100 quit
EOT

# The first poll (4 s into the menu) inits the plug-in; the next one finds the video loaded.
run reward 7 <<EOT
14000 tap 452 54
14040 tap 240 130
18500 dump @/level.json
19000 key back
26000 dump @/menu.json
26100 quit
EOT

python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
fails = []
def check(what, got, want):
    if got != want: fails.append(f"{what}: got {got!r}, want {want!r}")
def load(run, n): return json.load(open(f"{out}/{run}/{n}.json"))
def trace(run): return [json.loads(l) for l in open(f"{out}/{run}/trace.jsonl")]

for run in ("arrow", "swipe"):
    m = load(run, "chosen")
    check(f"{run}: the carousel stays on the tapped car",
          (m["menu"]["currentSlide"], m["menu"]["centredTile"], m["globals"]["lastlevel"]), (1, 1, 1))
    check(f"{run}: the wash of car 1 is on its way", (m["state"]["nextscene"], m["globals"]["objectnumber"]),
          ("levels.level1", 1))
    slides = [e["t"] for e in trace(run) if e["event"] == "sound.play" and e["channel"] == 11]
    check(f"{run}: no slide sound", slides, [])
    lv = load(run, "level")
    check(f"{run}: car 1 is washed", (lv["scene"], lv["globals"]["objectnumber"]), ("levels.level1", 1))

tr = trace("reward")
ads = [(e["t"], e.get("call") or e.get("phase")) for e in tr if e["event"] == "ad"]
shown = [t for t, what in ads if what == "show"]
rewards = [t for t, what in ads if what == "reward"]
check("reward: the button's video was shown", len(shown), 1)
check("reward: and rewarded", len(rewards), 1)
if rewards:
    scene_at_reward = [e["scene"] for e in tr if e["event"] == "scene.show" and e["phase"] == "will" and e["t"] <= rewards[0]][-1]
    check("reward: the video ended in the play scene", scene_at_reward, "levels.level1")
    writes = [e["content"] for e in tr if e["event"] == "file.write" and rewards[0] <= e["t"] <= rewards[0] + 20]
    check("reward: saved at once", writes[:1], ["12\n"])
lv = load("reward", "level")
check("reward: the wash counts the stars", (lv["scene"], lv["level"]["total"] if lv["level"] else None), ("levels.level1", 12))
m = load("reward", "menu")
check("reward: kept in the menu", (m["scene"], m["state"]["starcounter"], m["starfile"]), ("mainmenu", 12, "12\n"))

if fails:
    print("\n".join(fails))
    sys.exit(1)
print("menu after a wash is chosen: ok")
PY

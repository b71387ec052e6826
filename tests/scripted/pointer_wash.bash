#!/usr/bin/env bash
# The whole wash of pointer_wash.py, run twice on one seed: first up to the magnifier, to see where its bugs
# hide, then whole. Called by wash_by_keys.sh and wash_by_pad.sh.
set -euo pipefail
mode="$1"
bin="$(realpath "$2")"
out="$3"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$out"
mkdir -p "$out"
out="$(realpath "$out")"
python3 "$here/pointer_wash.py" "$mode" "$out" >"$out/watch.txt"
"$bin" --headless --seed 3 --script "$out/watch.txt" --data-dir "$out/data-watch" >"$out/watch.out" 2>&1
mv "$out/watch.json" "$out/seen.json"
python3 "$here/pointer_wash.py" "$mode" "$out" "$out/seen.json" >"$out/script.txt"
"$bin" --headless --seed 3 --script "$out/script.txt" --data-dir "$out/data" --trace "$out/trace.jsonl" \
  >"$out/run.out" 2>&1

python3 - "$mode" "$out" "$here" <<'PY'
import json, os, sys
mode, out, here = sys.argv[1:]
sys.path.insert(0, here)
from png_pixels import read_png
fails = []
def check(name, got, want):
    if got != want:
        fails.append(f"{name}: got {got!r}, want {want!r}")
load = lambda n: json.load(open(f"{out}/{n}.json"))

used = {line.split()[1] for line in open(f"{out}/script.txt")}
check("only keys or only the controller", used - {"dump", "screenshot", "quit"}, {"key" if mode == "keys" else "pad"})

if mode == "keys":
    check("Right pages while the finger is hidden", load("paged")["menu"]["currentSlide"], 2)
    check("the finger stays hidden", load("paged")["pointer"]["visible"], False)
    check("Left pages back", load("pagedback")["menu"]["currentSlide"], 1)
lv = load("level")
check("car 1 entered", (lv["scene"], lv["globals"]["objectnumber"]), ("levels.level1", 1))
reached = json.load(open(f"{out}/reached.json"))
if not reached:
    fails.append("no alien bug reachable on this seed")
for tool in range(1, 11):
    meters = load(f"tool{tool}")["level"]["activestars"]
    check(f"meter {tool}", meters[tool - 1], len(reached) if tool == 5 else 5)
if mode == "pad":
    x = load("tool8")["level"]["stripx"]
    if abs(x + 250) > 3:
        fails.append(f"the strip was slid to {x}, not about -250")

clean = load("clean")
lit = sum(clean["level"]["activestars"][:10])
if lit < 46:
    fails.append(f"only {lit} meter stars lit")
check("move-out button up", clean["level"]["moveoutbutton"]["alpha"], 1.0)
menu = load("menu")
check("driven out to the menu", menu["scene"], "mainmenu")
check("the menu on car 1", menu["menu"]["currentSlide"], 1)
check("the total kept", menu["starfile"], clean["starfile"])
check("the total shown", f"{menu['state']['starcounter']}\n", clean["starfile"])
if mode == "pad":
    check("B in the menu leaves the game", os.path.exists(f"{out}/afterback.json"), False)

trace = [json.loads(l) for l in open(f"{out}/trace.jsonl")]
check("no errors", [e for e in trace if e["event"] == "error"], [])
horns = [e for e in trace if e["event"] == "sound.play" and e["channel"] == 26]
check("the drive-out's two honks", len(horns), 2)

# The glove over the wash: its red cuff lies below the fingertip (closer while pressed).
p = load("pointer")["pointer"]
check("the finger scrubs", (p["visible"], p["down"]), (True, True))
w, h, px = read_png(f"{out}/pointer.png")
k = 0.88 if p["down"] else 1.0
r, g, b = px(round(2 * (p["x"] + 11 * k)), round(2 * (p["y"] + 48 * k)))
if not (r > 200 and g < 140 and b < 140):
    fails.append(f"no red cuff under the finger in pointer.png: {(r, g, b)}")

if fails:
    print("\n".join(fails))
    sys.exit(1)
print(f"whole wash by {mode}: {lit} stars, {len(reached)} bugs")
PY

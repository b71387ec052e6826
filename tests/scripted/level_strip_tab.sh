#!/bin/bash
# The tool strip and the tab, at 3:2 and at 16:9 (wider: the strip reaches further left).
# Strip: a slow drag released in a later second stays where the finger left it; dragging past either end
# stops at 0 or at L = -492 - 2 soX; a quick drag flings on within the range. Tab: two quick taps slide
# the bar down once, with the car, the ground and the effects 16.8 lower; a third brings it back.
set -euo pipefail
carwash="$1"
out="$2"
rm -rf "$out" && mkdir -p "$out"

run() {  # name, window, soX
  local d="$out/$1"
  mkdir -p "$d"
  python3 - "$d" "$3" > "$d/script.txt" <<'PY'
import sys
d, sox = sys.argv[1], float(sys.argv[2])
y = 283.5                  # the strip's centre line
tab = (sox + 36, 239.5)    # the tab above the bar's left end
r, l = 470 - sox, 10 + sox   # near the right and left screen edges
print("8000 tap 240 130")  # car 1; every button has risen about 17000
print(f"17000 down 400 {y}\n17100 move 300 {y}\n17200 move 250 {y}")
print(f"18300 up 250 {y}")                                  # a later second: no fling
print(f"18700 dump {d}/slow.json")
print(f"19100 drag 200 {y} {r} {y} 300")                   # right past the start
print(f"20500 dump {d}/start.json")
print(f"21100 drag {r} {y} {l} {y} 300\n21500 drag {r} {y} {l} {y} 300")  # left past the end
print(f"23500 dump {d}/end.json")
print(f"24100 drag {l} {y} {r} {y} 300\n24500 drag {l} {y} {r} {y} 300")
print(f"26500 dump {d}/back.json")
print(f"27100 drag 300 {y} 250 {y} 100")                   # quick: it flings on
print(f"27230 dump {d}/flinging.json")
print(f"29000 dump {d}/flung.json")
print(f"29100 tap {tab[0]} {tab[1]}\n29250 tap {tab[0]} {tab[1]}")   # the second during the slide
print(f"29800 dump {d}/hidden.json")
print(f"30100 tap {tab[0]} {tab[1] + 70}")
print(f"30600 dump {d}/shown.json")
print("30700 quit")
PY
  "$carwash" --headless --window "$2" --script "$d/script.txt" --data-dir "$d/data" --seed 8 \
    --trace "$d/trace.jsonl" > "$d/stdout.txt" 2>&1
}
run wide3x2 960x640 0
run wide16x9 1136x640 -44

python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
fails = []
def check(name, ok, what):
    if not ok:
        fails.append(f"{name}: {what}")

for run, sox in (("wide3x2", 0), ("wide16x9", -44)):
    L = -492 - 2 * sox
    d = {n: json.load(open(f"{out}/{run}/{n}.json"))["level"]
         for n in ("slow", "start", "end", "back", "flinging", "flung", "hidden", "shown")}
    check(f"{run} range", d["slow"]["stripmin"] == L, d["slow"]["stripmin"])
    check(f"{run} slow drag", d["slow"]["stripx"] == -150, d["slow"]["stripx"])
    check(f"{run} clamp at the start", d["start"]["stripx"] == 0, d["start"]["stripx"])
    check(f"{run} clamp at the end", d["end"]["stripx"] == L, d["end"]["stripx"])
    check(f"{run} back at the start", d["back"]["stripx"] == 0, d["back"]["stripx"])
    # Released right after a 50-unit drag: it goes on past -50 and stays in range.
    check(f"{run} fling", L <= d["flung"]["stripx"] < d["flinging"]["stripx"] <= -49, (d["flinging"]["stripx"], d["flung"]["stripx"]))
    for n, lv in d.items():
        check(f"{run} {n} no tool picked by a drag", lv["currenttool"] == 1, lv["currenttool"])
    base = d["flung"]
    h, s = d["hidden"], d["shown"]
    check(f"{run} bar hidden once", h["baronscreen"] is False and abs(h["bary"] - (base["bary"] + 70)) < 1e-3, h["bary"])
    check(f"{run} car lower", abs(h["cary"] - (base["cary"] + 16.8)) < 1e-3, h["cary"])
    check(f"{run} effects lower", abs(h["effectoffset"] - 16.8) < 1e-3, h["effectoffset"])
    check(f"{run} bar back", s["baronscreen"] is True and abs(s["bary"] - base["bary"]) < 1e-3, s["bary"])
    check(f"{run} car back", abs(s["cary"] - base["cary"]) < 1e-3 and s["effectoffset"] == 0, (s["cary"], s["effectoffset"]))
    trace = [json.loads(l) for l in open(f"{out}/{run}/trace.jsonl")]
    clicks = [e["t"] for e in trace if e["event"] == "sound.play" and e["channel"] == 3 and e["t"] >= 29000]
    check(f"{run} one click per slide", len(clicks) == 2, clicks)

if fails:
    print("\n".join(fails))
    sys.exit(1)
print("strip and tab: ok")
PY

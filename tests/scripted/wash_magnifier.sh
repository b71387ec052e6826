#!/usr/bin/env bash
# Magnifier: a child picks car 1 and the glass, and a watching run notes where the five alien bugs hide in
# the magnified picture. On the same seed the child then moves the glass over each bug that can be reached
# above the bar, lifts the finger and taps the bug seen in the glass: each lights one star of meter 5.
set -euo pipefail
bin="$(realpath "$1")"
out="$2"
rm -rf "$out"
mkdir -p "$out"
out="$(realpath "$out")"
cd "$out"
pick='9000 tap 240 128
16500 tap 294 283.5'
printf '%s\n%s\n%s\n' "$pick" "17000 dump $out/watch.json" "17100 quit" >"$out/watch.txt"
"$bin" --headless --script "$out/watch.txt" --data-dir "$out/data-watch" --seed 3 >"$out/watch.out" 2>&1

# The glass at g shows the picture slid by -2 (g - centre): a home point b (in the picture) lies in the lens
# centre (g + (-37, -47)) for g = centre + (b - lens offset) / 2.
python3 - "$out" "$pick" >"$out/script.txt" <<'EOF2'
import json, sys
out, pick = sys.argv[1], sys.argv[2]
lv = json.load(open(f"{out}/watch.json"))["level"]
m = lv["magnifier"]
gx, gy = lv["toolx"], lv["tooly"]
print(pick)
t, reached = 17000, []
for i, b in enumerate(m["bugs"]):
    # Home point in the picture's own space, from its screen place with the glass at (gx, gy).
    bx, by = b["homex"] + gx - 480, b["homey"] + gy - 320
    tx, ty = 240 + (bx + 37) / 2, 160 + (by + 47) / 2
    lx, ly = tx - 37, ty - 47
    # The lens centre must lie on screen, and the glass above the bar's top edge (lower down it hides while
    # the finger holds it and stays hidden).
    if not (8 < lx < 472 and 30 < ly and 0 < tx < 480 and ty < m["stripTop"] - 2):
        continue
    print(f"{t} drag {tx:.1f} {ty:.1f} {tx:.1f} {ty:.1f} 200")
    print(f"{t + 400} dump {out}/over{i}.json")
    print(f"{t + 500} tap {lx:.1f} {ly:.1f}")
    print(f"{t + 1000} dump {out}/tapped{i}.json")
    reached.append(i)
    t += 1500
print(f"{t} screenshot {out}/end.png")
print(f"{t} dump {out}/end.json")
print(f"{t + 100} quit")
json.dump(reached, open(f"{out}/reached.json", "w"))
EOF2
"$bin" --headless --script "$out/script.txt" --data-dir "$out/data" --seed 3 --trace "$out/trace.jsonl" >"$out/run.out" 2>&1

python3 - "$out" <<'EOF2'
import json, sys
out = sys.argv[1]
reached = json.load(open(f"{out}/reached.json"))
watch = json.load(open(f"{out}/watch.json"))["level"]
assert watch["currenttool"] == 5, watch["currenttool"]
assert all(b["visible"] and b["alpha"] == 1 for b in watch["magnifier"]["bugs"]), watch["magnifier"]
assert reached, "no bug reachable on this seed"
end = json.load(open(f"{out}/end.json"))
lv = end["level"]
found = [i for i, b in enumerate(lv["magnifier"]["bugs"]) if b["found"]]
assert found == reached, (found, reached)
assert lv["activestars"][4] == len(reached), lv["activestars"]
assert sum(lv["activestars"]) == len(reached), lv["activestars"]
assert lv["magnifier"]["fiveactives"] == len(reached) + 1
assert all(not lv["magnifier"]["bugs"][i]["visible"] for i in reached)
assert end["starfile"] == f"{len(reached)}\n", repr(end["starfile"])
trace = [json.loads(l) for l in open(f"{out}/trace.jsonl")]
sounds = [e for e in trace if e.get("event") == "sound.play"]
poofs = [s for s in sounds if s["channel"] == 29 and "dirtdevil_poof" in s["sound"]]
chatter = [s["t"] for s in sounds if s["channel"] == 28 and "alienbug" in s["sound"]]
assert len(poofs) == len(reached), poofs
assert chatter, "the glass over a bug chatters"
# At most once every 3.2 s, however many bugs lie under the glass.
assert all(b - a >= 3200 for a, b in zip(chatter, chatter[1:])), chatter
assert any(s["channel"] == 13 and s["sound"].endswith("action5.mp3") for s in sounds)
print("magnifier ok:", len(reached), "bugs found, chatter at", chatter)
EOF2

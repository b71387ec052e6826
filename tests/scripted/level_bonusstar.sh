#!/bin/bash
# A caught bonus star: one star more in the total and in the star file, no meter star. Bonus stars are
# rare (one draw in 1500 every 100 ms), so a first run on a fixed seed watches the sky until one falls
# into view, and a second run on the same seed taps it there.
set -euo pipefail
carwash="$1"
out="$2"
rm -rf "$out" && mkdir -p "$out/probe" "$out/catch"

probe_lines() {  # up to a time: the same input and dumps in both runs
  python3 - "$out/probe" "$1" <<'PY'
import sys
d, end = sys.argv[1], int(sys.argv[2])
print("8000 tap 240 130")
for t in range(15000, end, 250):
    print(f"{t} dump {d}/p{t}.json")
PY
}

found=""
for seed in 11 12 13 14 15; do
  rm -f "$out"/probe/p*.json
  { probe_lines 915000; echo "915000 quit"; } > "$out/probe/script.txt"
  "$carwash" --headless --script "$out/probe/script.txt" --data-dir "$out/probe/data" --seed $seed \
    > "$out/probe/stdout.txt" 2>&1
  # The first moment the star is well inside the sky: time, x and y.
  found=$(python3 - "$out/probe" <<'PY'
import glob, json, os, sys
for t in sorted(int(os.path.basename(p)[1:-5]) for p in glob.glob(f"{sys.argv[1]}/p*.json")):
    b = json.load(open(f"{sys.argv[1]}/p{t}.json"))["level"]["bonusstar"]
    if b["visible"] and 40 <= b["y"] <= 200:
        print(t, b["x"], b["y"])
        break
PY
)
  [ -n "$found" ] && break
done
[ -n "$found" ] || { echo "no bonus star came into view with seeds 11 to 15"; exit 1; }
read -r T X Y <<< "$found"

{ probe_lines "$T"
  echo "$T tap $X $Y"
  echo "$((T + 300)) dump $out/catch/flying.json"
  echo "$((T + 1800)) dump $out/catch/arrived.json"
  echo "$((T + 1900)) quit"
} > "$out/catch/script.txt"
"$carwash" --headless --script "$out/catch/script.txt" --data-dir "$out/catch/data" --seed $seed \
  --trace "$out/catch/trace.jsonl" > "$out/catch/stdout.txt" 2>&1

python3 - "$out/catch" "$T" "$X" <<'PY'
import json, sys
out, T = sys.argv[1], int(sys.argv[2])
fly = json.load(open(f"{out}/flying.json"))
arr = json.load(open(f"{out}/arrived.json"))
assert fly["level"]["total"] == 0 and fly["level"]["bonusstar"]["visible"] is True, fly["level"]["bonusstar"]
lv = arr["level"]
# The flight ends on the star icon in the top-right corner; x leads (outQuad), y follows (inQuad).
bx, by = lv["bonusstar"]["x"], lv["bonusstar"]["y"]
assert bx > 440 and by < 30, (bx, by)
x0 = float(sys.argv[3])
assert (fly["level"]["bonusstar"]["x"] - x0) / (bx - x0) > 0.3, "300 ms into the flight the star is well on its way"
assert lv["total"] == 1 and arr["starfile"] == "1\n", (lv["total"], arr["starfile"])
assert lv["bonusstar"]["visible"] is False and lv["bonusstar"]["active"] is False, lv["bonusstar"]
assert lv["activestars"] == [0] * 15, "a bonus star lights no meter"
trace = [json.loads(l) for l in open(f"{out}/trace.jsonl")]
writes = [e for e in trace if e["event"] == "file.write" and e["t"] >= T]
assert [w["content"] for w in writes] == ["1\n"], writes
plays = [(e["channel"], e["sound"], e["t"] - T) for e in trace if e["event"] == "sound.play" and e["t"] >= T]
assert any(c == 6 and s.endswith("star_01.mp3") and dt < 100 for c, s, dt in plays), plays
assert any(c == 7 and s.endswith("star_reward_01.mp3") and 1500 <= dt < 1600 for c, s, dt in plays), plays
print("bonus star: caught at", T, "ms, one star saved")
PY

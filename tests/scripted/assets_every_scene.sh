#!/usr/bin/env bash
# Visits the splash, the menu and all twelve cars, in English and in German, and fails on any console line
# about a missing or unreadable image, sound or particle definition: every file the game asks for exists.
set -euo pipefail
carwash="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out"

RIGHT_X=431.5
ARROW_Y=134.4
for lang in en de; do
  mkdir -p "$out/$lang"
  {
    t=8000
    for n in $(seq 1 12); do
      # The 6th and the 10th menu show ask for a rating; the back key says no.
      if [ "$n" = 6 ] || [ "$n" = 10 ]; then echo "$t key back"; t=$((t + 600)); fi
      # The back key brings the menu back on tile 1: page right n-1 times, then tap the centred tile.
      for i in $(seq 2 "$n"); do echo "$t tap $RIGHT_X $ARROW_Y"; t=$((t + 400)); done
      t=$((t + 400))
      echo "$t tap 240 130"
      t=$((t + 8000))
      echo "$t dump $out/$lang/car$n.json"
      echo "$((t + 100)) key back"
      t=$((t + 6500))
    done
    echo "$t quit"
  } > "$out/$lang/script.txt"
  "$carwash" --headless --seed 3 --lang "$lang" --script "$out/$lang/script.txt" --data-dir "$out/$lang/data" \
    > "$out/$lang/console.txt" 2>&1
done

python3 - "$out" <<'PY'
import json, re, sys
out = sys.argv[1]
fails = []
for lang in ("en", "de"):
    console = open(f"{out}/{lang}/console.txt").read()
    for line in console.splitlines():
        if re.search(r"missing|unreadable|not found|emits nothing", line, re.I):
            fails.append(f"{lang}: {line}")
    for n in range(1, 13):
        d = json.load(open(f"{out}/{lang}/car{n}.json"))
        if d["scene"] != "levels.level1" or d["globals"]["objectnumber"] != n:
            fails.append(f"{lang}: car {n} not entered (scene {d['scene']}, car {d['globals']['objectnumber']})")
if fails:
    print("\n".join(fails[:40]))
    sys.exit(1)
print("every scene found every file, both languages")
PY

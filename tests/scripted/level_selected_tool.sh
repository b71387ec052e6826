#!/bin/bash
# The tool in hand is marked on the bar: button 1 when the car has driven in, button 2 after a tap on it. Each
# button's face, marked and unmarked, must differ in at least a tenth of its pixels, so a child sees which
# tool is in hand.
set -euo pipefail
carwash="$1"
out="$(realpath -m "$2")"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$out" && mkdir -p "$out"
btn() { echo "$((6 + 64 * ($1 - 1) + 32)) 283.5"; }   # centre of button n with the strip at rest
cat > "$out/script.txt" <<SCRIPT
8000 tap 240 130
19000 screenshot $out/first.png
19100 tap $(btn 2)
20500 screenshot $out/second.png
20600 quit
SCRIPT
"$carwash" --headless --window 960x640 --script "$out/script.txt" --data-dir "$out/data" --seed 4 \
  > "$out/stdout.txt" 2>&1
python3 - "$out" "$here" <<'PY'
import sys
out, here = sys.argv[1:3]
sys.path.insert(0, here)
from png_pixels import read_png
_, _, first = read_png(f"{out}/first.png")
_, _, second = read_png(f"{out}/second.png")

def changed(n):  # share of the face's pixels (above the meter stars) that differ between the two shots
    x0, x1, y0, y1 = 2 * (6 + 64 * (n - 1) + 3), 2 * (6 + 64 * n - 3), 2 * 248, 2 * 300
    diff = total = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            a, b = first(x, y), second(x, y)
            diff += sum(abs(a[i] - b[i]) for i in range(3)) > 48
            total += 1
    return diff / total

for n in (1, 2):
    share = changed(n)
    assert share >= 0.1, f"button {n}: marked and unmarked differ in only {share:.1%} of its face"
    print(f"button {n}: {share:.1%} of its face changes with the marker")
# a button neither shot marks stays as it was
assert changed(4) < 0.01, changed(4)
print("selected tool: ok")
PY

#!/usr/bin/env bash
# Every shape a child's screen may have, from 4:3 to 21:9 and the tall 5:4 and 9:16, in a real window: the
# menu, the how-to picture, the settings panel, a car in play and the closed curtain fill the frame with no
# band of the background colour, no parked tile peeks in at an edge, the settings close button lies wholly
# inside the frame, nothing beside a modal picture reacts, and the buttons answer where they are drawn.
set -euo pipefail
carwash=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out"
if [ -z "${DISPLAY:-}" ]; then
  echo "screen_shapes: needs an X display (run under xvfb-run)" >&2
  exit 1
fi

# Within a 1280 by 800 screen. name size
shapes="4x3:960x720 3x2:960x640 16x9:1120x630 20x9:1200x540 21x9:1260x540 5x4:900x720 9x16:450x800"

for entry in $shapes; do
  name=${entry%%:*}
  size=${entry#*:}
  mkdir -p "$out/$name"
  python3 - "$size" "$out/$name" >"$out/$name/script.txt" <<'PY'
import sys
w, h = map(int, sys.argv[1].split("x"))
d = sys.argv[2]
s = min(w / 480, h / 320)
sox, soy = -(w / s - 480) / 2, -(h / s - 320) / 2
W, H = 480, 320
at = lambda x, y: f"{x:.1f} {y:.1f}"
lines = [
    f"8500 screenshot {d}/menu.png",
    f"8600 tap {at(sox + 66, soy + 16)}",                  # the how-to button
    f"9200 screenshot {d}/howto.png",
    # Beside the picture: the right arrow would page, the gear open the panel (each after the gate reopens).
    f"9300 tap {at(W - sox - 48.5, H * 0.42)}",
    f"9650 tap {at(sox + 32, soy + 16)}",
    f"9900 dump {d}/howto.json",
    f"10000 tap {at(W + 0.3 * sox - 32, H + 0.3 * soy - 32)}",  # its close button
    f"10600 tap {at(sox + 32, soy + 16)}",                  # the gear
    f"11200 screenshot {d}/settings.png",
    f"11200 dump {d}/settings.json",
    f"11300 tap {at(W - sox - 48.5, H * 0.42)}",            # the arrow behind the panel
    f"11500 tap {at(W * 0.795, max(H * 0.12 - 32, soy + 24))}",  # the panel's close button
    f"12200 dump {d}/closed.json",
    f"12300 tap {at(W / 2, H * 0.4)}",                      # car 1
    f"20500 screenshot {d}/play.png",
    f"20500 dump {d}/play.json",
    f"20600 tap {at(sox + 10, soy + 8)}",                   # the back button
    f"22450 screenshot {d}/curtain.png",
    f"24500 dump {d}/back.json",
    "24600 quit",
]
print("\n".join(lines))
PY
  "$carwash" --window "$size" --script "$out/$name/script.txt" --data-dir "$out/$name/data" --seed 5 \
    >"$out/$name/log.txt" 2>&1 &
done
wait

python3 - "$out" "$here" "$shapes" <<'PY'
import json, sys
sys.path.insert(0, sys.argv[2])
from png_pixels import read_png
out, shapes = sys.argv[1], sys.argv[3].split()
CLEAR = (244, 255, 255)
fails = []

def edge_lines(w, h):
    """Sampled pixels of each edge row and column of the frame, and of the lines two pixels inside."""
    for y in (0, 2, h - 3, h - 1):
        yield f"row {y}", [(x, y) for x in range(0, w, max(1, w // 120))]
    for x in (0, 2, w - 3, w - 1):
        yield f"column {x}", [(x, y) for y in range(0, h, max(1, h // 120))]

def near(p, q, tol=3):
    return all(abs(a - b) <= tol for a, b in zip(p, q))

def dark(p):
    return sum(p) < 200

for entry in shapes:
    name, size = entry.split(":")
    d = f"{out}/{name}"
    W, H = map(int, size.split("x"))
    s = min(W / 480, H / 320)
    sox, soy = -(W / s - 480) / 2, -(H / s - 320) / 2
    px_of = lambda x, y: (round((x - sox) * s), round((y - soy) * s))
    shots = {}
    for shot in ("menu", "howto", "settings", "play", "curtain"):
        try:
            w, h, px = read_png(f"{d}/{shot}.png")
        except (OSError, AssertionError) as e:
            fails.append(f"{name} {shot}: no screenshot ({e})")
            continue
        shots[shot] = px
        if (w, h) != (W, H):
            fails.append(f"{name} {shot}: {w}x{h}, not the window's {W}x{H}")
            continue
        # A band runs along an edge; a white cloud that happens to touch it is no band.
        for line, points in edge_lines(w, h):
            bare = [p for p in points if near(px(*p), CLEAR) or px(*p) == (0, 0, 0)]
            if len(bare) > 0.2 * len(points):
                fails.append(f"{name} {shot}: {line} shows background or black at {len(bare)} of {len(points)}")

    if "menu" in shots:
        # A parked tile would show as a tall dark outline at the very edge of the screen.
        px = shots["menu"]
        top, bottom = px_of(0, 0.4 * 320 - 90)[1], px_of(0, 0.4 * 320 + 90)[1]
        for x in (0, 2, W - 3, W - 1):
            run = best = 0
            for y in range(max(0, top), min(H, bottom)):
                run = run + 1 if dark(px(x, y)) else 0
                best = max(best, run)
            if best > 0.3 * (bottom - top):
                fails.append(f"{name} menu: a tile's edge shows at column {x} ({best} dark pixels)")

    if "settings" in shots:
        # The close button: its red disc must lie wholly in the frame, as big as it is drawn.
        px = shots["settings"]
        cx, cy = px_of(480 * 0.795, max(320 * 0.12 - 32, soy + 24))
        r = int(22 * s)
        red = [(x, y) for x in range(max(0, cx - r), min(W, cx + r))
               for y in range(max(0, cy - r), min(H, cy + r))
               if px(x, y)[0] > 200 and px(x, y)[1] < 140 and px(x, y)[2] < 140]
        if not red:
            fails.append(f"{name} settings: no close button near {cx, cy}")
        else:
            x0, x1 = min(p[0] for p in red), max(p[0] for p in red)
            y0, y1 = min(p[1] for p in red), max(p[1] for p in red)
            if y0 <= 0 or x1 >= W - 1 or y1 >= H - 1 or x0 <= 0:
                fails.append(f"{name} settings: the close button touches the frame's edge {x0, y0, x1, y1}")
            # Whole, its red disc spans about 34 by 28 units.
            if y1 - y0 < 24 * s or x1 - x0 < 30 * s:
                fails.append(f"{name} settings: the close button is cut ({x1 - x0 + 1} by {y1 - y0 + 1} px)")

    if "curtain" in shots:
        px = shots["curtain"]
        # Deep red cloth, and its gold fringe along the bottom.
        curtain = lambda p: (p[0] > 90 and p[0] > 2 * p[1] and p[0] > 2 * p[2]) or \
            (p[0] > 150 and p[1] > 90 and p[2] < 120 and p[0] > p[2] + 80)
        gaps = [(x, y) for x in range(0, W, max(1, W // 40)) for y in (0, H // 4, H // 2, 3 * H // 4, H - 1)
                if not curtain(px(x, y))]
        if gaps:
            fails.append(f"{name} curtain: not closed over {gaps[:4]} of {len(gaps)}")

    def dump(n):
        try:
            return json.load(open(f"{d}/{n}.json"))
        except (OSError, ValueError) as e:
            fails.append(f"{name}: no {n} dump ({e})")
            return None
    howto, settings, closed, play, back = (dump(n) for n in ("howto", "settings", "closed", "play", "back"))
    if howto and not (howto["menu"]["howtoOpen"] and not howto["menu"]["settingsOpen"]
                      and howto["menu"]["currentSlide"] == 1 and not howto["alert"]):
        fails.append(f"{name}: something beside the how-to picture reacted: {howto['menu']}")
    if settings and not settings["menu"]["settingsOpen"]:
        fails.append(f"{name}: the gear did not open the panel")
    if closed and (closed["menu"]["settingsOpen"] or closed["menu"]["howtoOpen"] or closed["menu"]["currentSlide"] != 1):
        fails.append(f"{name}: the panel did not close, or the arrow behind it paged: {closed['menu']}")
    if play and (play["scene"] != "levels.level1" or play["globals"]["objectnumber"] != 1):
        fails.append(f"{name}: the tile did not start a wash: {play['scene']}")
    if back and back["scene"] != "mainmenu":
        fails.append(f"{name}: the back button did not lead to the menu: {back['scene']}")

if fails:
    print("\n".join(fails))
    sys.exit(1)
print("screen_shapes: ok,", len(shapes), "shapes")
PY

"""A whole wash of car 1 with the key-and-controller finger only, from the menu to the drive-out.

    pointer_wash.py keys|pad OUT [WATCH.json]

Without WATCH.json the script ends just after the magnifier is picked, with a dump there that tells where the
alien bugs hide; with it, the whole wash. Both run on the same seed, so the first part is the same run.
Keys: the arrows page the carousel while the finger is hidden, Return taps, the digits pick the tools. Pad:
the stick and the D-pad move the finger, A taps, the tools are tapped on the strip (scrolled for 8 to 10),
and B at the end, in the menu, is the back key that leaves the game.
"""

import json
import sys

sys.path.insert(0, sys.path[0])
from pointer_driver import Driver  # noqa: E402

mode, out = sys.argv[1], sys.argv[2]
watch = json.load(open(sys.argv[3]))["level"] if len(sys.argv) > 3 else None
pad = mode == "pad"
d = Driver(pad=pad)

STRIP_Y = 283.5
BUTTON_X = {n: 38 + 64 * (n - 1) for n in range(1, 8)}
SLID_X = {8: 236, 9: 300, 10: 364}  # with the strip slid 250 to the left
ROWS = [(150, 100), (330, 100), (330, 170), (150, 170), (150, 110), (320, 110), (320, 160), (160, 160)]


def dump(name):
    d.line(f"dump {out}/{name}.json")


slid = False


def pick(n):
    global slid
    if not pad:
        d.line(f"key {n % 10} down")
        d.line(f"key {n % 10} up", d.f + 3)
        d.wait(300)
        return
    if n >= 8 and not slid:
        # A slow drag of the strip, held still and let go in a later second: it stays where it was put.
        d.goto(400, STRIP_Y)
        d.press()
        d.goto(150, STRIP_Y, speed=200)
        d.wait(1200)
        d.release()
        d.wait(300)
        slid = True
    d.tap(SLID_X[n] if n >= 8 else BUTTON_X[n], STRIP_Y)
    d.wait(300)


# ---- the menu ----
d.until(8500)
if not pad:
    # The finger is hidden: the arrows page the carousel.
    d.line("key right down")
    d.line("key right up", d.f + 3)
    d.wait(1000)
    dump("paged")
    d.line("key left down")
    d.line("key left up", d.f + 3)
    d.wait(1000)
    dump("pagedback")
d.until(10500)
d.tap(240, 128)  # car 1
dump("tapped")
entered = d.now_ms()

# ---- the wash ----
d.until(entered + 7600)
dump("level")
pick(1)
# Three seconds on, the finger is down on the car, scrubbing.
d.line(f"screenshot {out}/pointer.png", d.f + 180)
d.line(f"dump {out}/pointer.json", d.f + 180)
d.scrub([(120, 100), (360, 100), (360, 180), (120, 180), (120, 120), (340, 120), (340, 160), (140, 160)], 120, 14000)
dump("tool1")
pick(2)
d.scrub([(200, 90), (300, 90), (300, 100), (180, 100), (180, 90), (320, 90)], 40, 13500)
dump("tool2")
pick(3)
for cx in (110, 380):
    d.scrub([(cx - 10, 185), (cx + 10, 185), (cx + 10, 205), (cx - 10, 205)], 40, 8000)
dump("tool3")
pick(4)
d.scrub([(140, 110), (340, 110), (340, 170), (140, 170)], 150, 20500)
dump("tool4")
pick(5)
d.wait(500)
dump("watch")
if watch is None:
    d.line("quit")
    sys.stdout.write(d.text())
    sys.exit(0)

# The glass at g shows the picture slid by -2 (g - centre): a bug's home point b (in the picture) lies in the
# lens centre (g + (-37, -47)) for g = centre + (b - lens offset) / 2.
m = watch["magnifier"]
gx, gy = watch["toolx"], watch["tooly"]
reached = []
for i, b in enumerate(m["bugs"]):
    bx, by = b["homex"] + gx - 480, b["homey"] + gy - 320
    tx, ty = 240 + (bx + 37) / 2, 160 + (by + 47) / 2
    lx, ly = tx - 37, ty - 47
    if not (8 < lx < 472 and 30 < ly and 0 < tx < 480 and ty < m["stripTop"] - 2):
        continue
    d.goto(tx, ty)
    d.press()
    d.wait(200)
    d.release()
    d.wait(300)
    d.tap(lx, ly)
    d.wait(600)
    reached.append(i)
json.dump(reached, open(f"{out}/reached.json", "w"))
dump("tool5")
pick(6)
jet = []
for k, iy in enumerate(range(10, 231, 20)):
    for ix in ((100, 350) if k % 2 == 0 else (350, 100)):
        jet.append((ix + 109, iy + 24))  # the stream hits about (109, 24) to the upper left of the finger
d.goto(*jet[0])
d.press()
d.polyline(jet[1:], 125)
d.release()
dump("tool6")
for tool, ms in ((7, 15500), (8, 24000), (9, 19000), (10, 14000)):
    pick(tool)
    d.scrub(ROWS, 100, ms)
    dump(f"tool{tool}")
d.wait(1000)
dump("clean")
d.tap(441.6, 64)  # the move-out button
d.wait(12000)
dump("menu")
if pad:
    d.line("pad b down")
    d.line("pad b up", d.f + 3)
    d.wait(2000)
    dump("afterback")
d.wait(100)
d.line("quit")
sys.stdout.write(d.text())

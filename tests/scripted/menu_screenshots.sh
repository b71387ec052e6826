#!/usr/bin/env bash
# The menu at 3:2, 16:9 and 4:3: the landscape reaches every edge of the window, the carousel tile stands
# in the middle and the star digits in the top-right corner, in front.
set -euo pipefail
carwash="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out"
for size in 960x640 1280x720 1024x768; do
  mkdir -p "$out/$size/data"
  printf '1234\n' > "$out/$size/data/starcountVelmo.txt"
  printf '8500 screenshot %s\n8500 dump %s\n8600 quit\n' "$out/menu-$size.png" "$out/$size/dump.json" > "$out/$size/script.txt"
  "$carwash" --headless --window "$size" --script "$out/$size/script.txt" --data-dir "$out/$size/data"
done

python3 - "$out" <<'PY'
import json, struct, sys, zlib
out = sys.argv[1]

def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), (depth, ctype)
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride = zlib.decompress(idat), w * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(h):
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b, c = prev[x], prev[x - bpp] if x >= bpp else 0
            p = (0, a, b, (a + b) // 2, None)[f] if f < 4 else None
            if f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                p = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            line[x] = (line[x] + p) & 255
        rows.append(line)
        prev = line
    return w, h, lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])

fails = []
for size in ("960x640", "1280x720", "1024x768"):
    w, h, px = read_png(f"{out}/menu-{size}.png")
    if f"{w}x{h}" != size:
        fails.append(f"{size}: screenshot is {w}x{h}")
        continue
    clear = (244, 255, 255)
    # Every edge shows the landscape: no background colour and no black bars.
    for x, y in ((1, 1), (w - 2, 1), (1, h - 2), (w - 2, h - 2), (w // 2, 1), (w // 2, h - 2), (1, h // 2), (w - 2, h // 2)):
        c = px(x, y)
        if c == clear or max(c) < 30:
            fails.append(f"{size}: edge pixel {x},{y} is {c}")
    # The tile's dark frame crosses the middle row left and right of the centre, symmetric about it.
    s = min(w / 480, h / 320)
    row = int(h / 2 + (0.4 - 0.5) * 320 * s)  # the tile's centre line
    lo, hi = int(w / 2 - 150 * s), int(w / 2 + 150 * s)
    dark = [x for x in range(lo, hi) if max(px(x, row)) < 90]
    if not dark:
        fails.append(f"{size}: no tile frame on row {row}")
    else:
        mid = (dark[0] + dark[-1]) / 2
        if abs(mid - w / 2) > 3 * s + 2 or abs((dark[-1] - dark[0]) - 256 * s) > 8 * s:
            fails.append(f"{size}: tile frame spans {dark[0]}..{dark[-1]}")
    d = json.load(open(f"{out}/{size}/dump.json"))["menu"]["digits"]
    if d != {"shown": "1234", "alpha": 1.0, "inFront": True}:
        fails.append(f"{size}: digits {d}")
    # The digits' dark outlines stand in the top-right corner.
    x0, y0 = int(w - 120 * s), int(4 * s)
    if not any(max(px(x, y)) < 90 for x in range(x0, w - int(25 * s)) for y in range(y0, int(26 * s))):
        fails.append(f"{size}: no digits in the top-right corner")
if fails:
    print("\n".join(fails))
    sys.exit(1)
print("menu screenshots: ok")
PY

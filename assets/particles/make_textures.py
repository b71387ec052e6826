#!/usr/bin/env python3
"""Draws the particle textures next to the emitter definitions (white shapes; emitters tint them).

Run from anywhere: python3 assets/particles/make_textures.py. Only the standard library is used.
"""
import math
import os
import struct
import zlib

SIZE = 64
SS = 4  # supersamples per axis for smooth edges
OUT = os.path.dirname(os.path.abspath(__file__))


def write_png(path, w, h, rgba):
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(rgba[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(name, coverage, shade=lambda x, y: 1.0):
    """coverage(x, y) -> alpha 0..1 and shade(x, y) -> grey 0..1, with x, y in -1..1 (y down)."""
    px = []
    for j in range(SIZE):
        for i in range(SIZE):
            a = g = 0.0
            for sj in range(SS):
                for si in range(SS):
                    x = ((i + (si + 0.5) / SS) / SIZE) * 2 - 1
                    y = ((j + (sj + 0.5) / SS) / SIZE) * 2 - 1
                    c = max(0.0, min(1.0, coverage(x, y)))
                    a += c
                    g += c * shade(x, y)
            n = SS * SS
            grey = g / a if a > 0 else 1.0
            v = int(round(255 * max(0.0, min(1.0, grey))))
            px += [v, v, v, int(round(255 * a / n))]
    write_png(os.path.join(OUT, name), SIZE, SIZE, px)


def smooth(edge0, edge1, v):
    t = max(0.0, min(1.0, (v - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def soft_dot(x, y):
    r = math.hypot(x, y)
    return (1 - smooth(0.0, 1.0, r)) ** 1.5


def bubble(x, y):
    r = math.hypot(x, y)
    if r > 0.94:
        return 0.0
    rim = math.exp(-((r - 0.86) / 0.07) ** 2)
    body = 0.18 + 0.25 * r * r
    hl = math.exp(-(((x + 0.38) / 0.2) ** 2 + ((y + 0.4) / 0.14) ** 2))
    return min(1.0, body + rim * 0.9 + hl)


def star(x, y, points=5, inner=0.45, soft=0.06):
    a = math.atan2(x, -y)
    r = math.hypot(x, y)
    seg = 2 * math.pi / points
    t = abs(((a % seg) / seg) * 2 - 1)  # 1 at the tips, 0 between them
    edge = inner + (0.95 - inner) * t ** 2.2
    return 1 - smooth(edge - soft, edge + soft, r)


def sparkle(x, y):
    # A bright core with four thin rays.
    r = math.hypot(x, y)
    core = math.exp(-(r / 0.22) ** 2)
    rays = math.exp(-(x / 0.07) ** 2) * (1 - smooth(0.2, 1.0, abs(y)))
    rays += math.exp(-(y / 0.07) ** 2) * (1 - smooth(0.2, 1.0, abs(x)))
    return min(1.0, core + rays)


def drop(x, y):
    # A teardrop, tip up: a circle at the bottom grown into a point.
    cy = 0.35
    r = 0.55
    if y >= cy:
        d = math.hypot(x, y - cy) - r
    else:
        # width narrows linearly to the tip at y = -0.95
        half = r * (y + 0.95) / (cy + 0.95)
        d = abs(x) - half
        d = max(d, -0.95 - y)
    return 1 - smooth(-0.04, 0.04, d)


def drop_shade(x, y):
    # Lighter highlight on the upper left so the drop reads as water.
    return 0.75 + 0.25 * math.exp(-(((x + 0.2) / 0.15) ** 2 + ((y - 0.15) / 0.25) ** 2)) + 0.15 * (1 - y) / 2


def bead(x, y):
    # A round bead of liquid with a crisp edge.
    return 1 - smooth(0.84, 0.98, math.hypot(x, y))


def bead_shade(x, y):
    # Dark rim, light body and a white glint: tinted, it reads on pale paint and on dark mud alike.
    r = math.hypot(x, y)
    glint = math.exp(-(((x + 0.3) / 0.2) ** 2 + ((y + 0.32) / 0.16) ** 2))
    return min(1.0, 0.3 + 0.55 * (1 - smooth(0.5, 0.88, r)) + glint)


PUFFS = [(-0.35, 0.15, 0.45), (0.3, 0.2, 0.45), (0.0, -0.2, 0.5), (-0.1, 0.35, 0.4), (0.45, -0.15, 0.3)]


def smoke(x, y):
    a = 0.0
    for px, py, pr in PUFFS:
        d = math.hypot(x - px, y - py) / pr
        a = max(a, (1 - smooth(0.3, 1.0, d)))
    return a * 0.9


def smoke_shade(x, y):
    return 0.8 + 0.2 * (1 - y) / 2


if __name__ == "__main__":
    render("dot.png", soft_dot)
    render("bubble.png", bubble)
    render("star.png", star)
    render("sparkle.png", sparkle)
    render("drop.png", drop, drop_shade)
    render("smoke.png", smoke, smoke_shade)
    render("bead.png", bead, bead_shade)

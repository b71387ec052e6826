#!/usr/bin/env python3
"""Summarises a --frame-times file: the CPU of game logic plus batching (step + draw on the game thread) as
median, p99 and max over a window of content time, the worst frame of the whole run, draw calls, pixels and
the peak resident memory.

Usage: frame_stats.py NAME FILE FROM_MS TO_MS
Prints one line of figures, or with --header the column names first."""
import sys


def pct(v, q):
    if not v:
        return 0.0
    v = sorted(v)
    return v[min(len(v) - 1, int(q * len(v)))]


def load(path):
    rows = []
    with open(path) as f:
        next(f)
        for line in f:
            t, scene, step, draw, wall, calls, pixels, rss = line.split()
            rows.append((float(t), scene, int(step), int(draw), int(wall), int(calls), int(pixels), int(rss)))
    return rows


HEADER = (f"{'scene':<14}{'frames':>7}{'med_ms':>8}{'p99_ms':>8}{'max_ms':>8}{'worst_ms':>9}{'worst_at':>9}"
          f"{'wall_max':>9}{'calls':>6}{'Mpix':>6}{'switch_ms':>10}{'peak_MB':>8}")


def summary(name, rows, t0, t1):
    win = [r for r in rows if t0 <= r[0] <= t1]
    cpu = [(r[2] + r[3]) / 1000 for r in win]
    worst = max(rows, key=lambda r: r[2] + r[3])
    # The menu-to-wash switch: the frame that builds the play scene and the first frame drawn after it.
    switch = 0.0
    for i in range(1, len(rows)):
        if rows[i][1].startswith("levels.") and not rows[i - 1][1].startswith("levels."):
            switch = sum((r[2] + r[3]) / 1000 for r in rows[i:i + 2])
            break
    mid = win[len(win) // 2] if win else rows[-1]
    return (f"{name:<14}{len(win):>7}{pct(cpu, .5):>8.3f}{pct(cpu, .99):>8.3f}{max(cpu or [0]):>8.3f}"
            f"{(worst[2] + worst[3]) / 1000:>9.2f}{worst[0] / 1000:>8.1f}s{max(r[4] for r in rows) / 1000:>9.2f}"
            f"{mid[5]:>6}{mid[6] / 1e6:>6.2f}{switch:>10.2f}{max(r[7] for r in rows) / 1024:>8.1f}")


if __name__ == "__main__":
    args = sys.argv[1:]
    if args and args[0] == "--header":
        print(HEADER)
        args = args[1:]
    if args:
        name, path, t0, t1 = args
        print(summary(name, load(path), float(t0), float(t1)))

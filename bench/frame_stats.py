#!/usr/bin/env python3
"""Summarises a --frame-times file over a window of content time: game logic plus batching (the engine's
step and the renderer's walk of the tree, on the game thread, without the time inside GL calls) as median,
p99 and max; the whole game thread's CPU per frame, GL driver included, as p99 and max over the window and
max over the run after the first frame (which compiles the shaders); the first frame; the worst wall time;
draw calls and Mpixels in mid-window; the menu-to-wash switch (the build frame and the first frame drawn
after it, whole CPU); the peak resident memory (the kernel's high-water mark, or the largest sample in files
from before it was written) and the largest anonymous part (what file pages dropped under memory pressure
elsewhere on the machine do not lower).

The whole CPU of a frame is its step, draw and present on the game thread.

Usage: frame_stats.py NAME FILE FROM_MS TO_MS
Prints one line of figures, or with --header the column names first.
       frame_stats.py --over MS NAME FILE
Lists every frame of the run over MS of whole CPU with its phases (ms)."""
import collections
import sys

PHASES = ("build", "decode", "upload", "text", "shader", "audio", "parse")
Row = collections.namedtuple("Row", "t scene step draw gl wall calls pixels rss anon peak present phases")


def pct(v, q):
    if not v:
        return 0.0
    v = sorted(v)
    return v[min(len(v) - 1, int(q * len(v)))]


def load(path):
    rows = []
    with open(path) as f:
        names = next(f).split()
        for line in f:
            c = dict(zip(names, line.split()))
            if len(c) == 8:  # files from before the GL share was measured (unnamed in their header)
                c = dict(zip(names[:4] + ["gl_cpu_us"] + names[4:], line.split()[:4] + ["0"] + line.split()[4:]))
            n = lambda k: int(c.get(k, 0))  # older files lack the later columns
            rss = n("rss_kb")
            rows.append(Row(float(c["t"]), c["scene"], n("step_cpu_us"), n("draw_cpu_us"), n("gl_cpu_us"),
                            n("wall_us"), n("draw_calls"), n("pixels"), rss, n("anon_kb"), max(n("peak_kb"), rss),
                            n("present_cpu_us"), {p: n(p + "_us") for p in PHASES}))
    return rows


HEADER = (f"{'scene':<11}{'frames':>7}{'med':>7}{'p99':>7}{'max':>7} |{'cpu99':>7}{'cpumax':>7}{'run_max':>8}"
          f"{'at_s':>7}{'first':>7}{'wallmax':>8} |{'calls':>6}{'Mpix':>6}{'switch':>7}{'peakMB':>7}{'anonMB':>7}")


def logic(r):
    return (r.step + r.draw - r.gl) / 1000


def whole(r):
    return (r.step + r.draw + r.present) / 1000


def over(name, rows, cap_ms):
    """Every frame of the run whose whole CPU is over cap_ms, with where its time went."""
    out = []
    for i, r in enumerate(rows):
        if whole(r) <= cap_ms:
            continue
        parts = [f"step {r.step / 1000:.1f}", f"draw {r.draw / 1000:.1f} (gl {r.gl / 1000:.1f})",
                 f"present {r.present / 1000:.1f}"]
        parts += [f"{p} {us / 1000:.1f}" for p, us in sorted(r.phases.items(), key=lambda kv: -kv[1]) if us >= 200]
        out.append(f"  {name} frame {i + 1} at {r.t / 1000:.2f} s ({r.scene}): {whole(r):.1f} ms: " + ", ".join(parts))
    return out


def summary(name, rows, t0, t1):
    win = [r for r in rows if t0 <= r.t <= t1] or rows
    lb = [logic(r) for r in win]
    cpu = [whole(r) for r in win]
    rest = rows[1:] or rows
    worst = max(rest, key=whole)
    switch = 0.0
    for i in range(1, len(rows)):
        if rows[i].scene.startswith("levels.") and not rows[i - 1].scene.startswith("levels."):
            switch = sum(whole(r) for r in rows[i:i + 2])
            break
    mid = win[len(win) // 2]
    return (f"{name:<11}{len(win):>7}{pct(lb, .5):>7.3f}{pct(lb, .99):>7.3f}{max(lb):>7.2f} |"
            f"{pct(cpu, .99):>7.2f}{max(cpu):>7.2f}{whole(worst):>8.2f}{worst.t / 1000:>7.1f}{whole(rows[0]):>7.1f}"
            f"{max(r.wall for r in rest) / 1000:>8.1f} |{mid.calls:>6}{mid.pixels / 1e6:>6.2f}{switch:>7.1f}"
            f"{max(r.peak for r in rows) / 1024:>7.1f}{max(r.anon for r in rows) / 1024:>7.1f}")


if __name__ == "__main__":
    args = sys.argv[1:]
    if args and args[0] == "--over":
        cap, name, path = args[1:]
        print("\n".join(over(name, load(path), float(cap))) or f"  {name}: no frame over {cap} ms")
        sys.exit(0)
    if args and args[0] == "--header":
        print(HEADER)
        args = args[1:]
    if args:
        name, path, t0, t1 = args
        print(summary(name, load(path), float(t0), float(t1)))

#!/usr/bin/env python3
"""A monkey for the carwash program: random taps, drags, several fingers at once, the back and volume keys,
alert buttons, over whatever screen is showing, replayed headless on the fixed clock.

  monkey.py script SEED MINUTES           print a script of MINUTES content minutes
  monkey.py run CARWASH SEED MINUTES OUT  play it (starting again where the back key ended a run) and check:
                                          no crash, no hang, no "error" trace event, and the star invariants

Checked after every star write and at every dump: the file holds a whole non-negative number; the total the
game holds (the menu's, or the level's) equals the file; the run settles (no curtain left closed) at the end.
Exit status 0 when every check held, 1 otherwise (the reasons on standard output).
"""
import json
import os
import random
import re
import subprocess
import sys

STAR_FILE = "starcountVelmo.txt"
DUMP_EVERY_MS = 2000
KNOWN_SCENES = {"TW_logo", "mainmenu", "loadnextscene", "levels.level1", None}


def script(seed, minutes, start_ms=0, dump_dir=None):
    rnd = random.Random(seed)
    end = start_ms + minutes * 60000
    t = start_ms + 500
    next_dump = start_ms + DUMP_EVERY_MS
    lines = []
    dumps = 0

    def point():
        # Mostly inside the 480 x 320 content, sometimes in the margins.
        return rnd.uniform(-30, 510), rnd.uniform(-20, 340)

    while t < end:
        while dump_dir and next_dump <= t:
            lines.append(f"{next_dump:.0f} dump {dump_dir}/d{dumps:05d}.json")
            dumps += 1
            next_dump += DUMP_EVERY_MS
        r = rnd.random()
        x, y = point()
        if r < 0.40:
            lines.append(f"{t:.0f} tap {x:.1f} {y:.1f}")
        elif r < 0.60:
            x2, y2 = point()
            lines.append(f"{t:.0f} drag {x:.1f} {y:.1f} {x2:.1f} {y2:.1f} {rnd.uniform(50, 1200):.0f}")
        elif r < 0.66:
            pts = " ".join(f"{a:.1f} {b:.1f}" for a, b in (point() for _ in range(rnd.randint(2, 6))))
            lines.append(f"{t:.0f} path {rnd.uniform(100, 2000):.0f} {pts}")
        elif r < 0.82:
            # Two or three fingers at once, each moving on its own, lifted in any order.
            fingers = list(range(2, 2 + rnd.randint(2, 3)))
            pos = {f: point() for f in fingers}
            for f in fingers:
                lines.append(f"{t:.0f} down {pos[f][0]:.1f} {pos[f][1]:.1f} {f}")
            u = t
            for _ in range(rnd.randint(1, 12)):
                u += rnd.uniform(16, 60)
                for f in fingers:
                    pos[f] = (pos[f][0] + rnd.uniform(-25, 25), pos[f][1] + rnd.uniform(-25, 25))
                    lines.append(f"{u:.0f} move {pos[f][0]:.1f} {pos[f][1]:.1f} {f}")
            rnd.shuffle(fingers)
            for f in fingers:
                u += rnd.uniform(0, 40)
                lines.append(f"{u:.0f} up {pos[f][0]:.1f} {pos[f][1]:.1f} {f}")
            t = u
        elif r < 0.84:
            lines.append(f"{t:.0f} key back")
        elif r < 0.90:
            lines.append(f"{t:.0f} key {rnd.choice(['volumeUp', 'volumeDown'])}")
        elif r < 0.93:
            lines.append(f"{t:.0f} alert {rnd.randint(1, 2)}")
        else:
            t += rnd.uniform(1000, 6000)  # let a show or a wash play out
        t += rnd.uniform(30, 500)
    # Hands off at the end, then a last look.
    lines.append(f"{end + 10000:.0f} dump {dump_dir}/final.json" if dump_dir else f"{end + 10000:.0f} quit")
    lines.append(f"{end + 10050:.0f} quit")
    return "\n".join(lines) + "\n"


def star_value(content):
    m = re.fullmatch(r"\s*(\d+)\s*", content or "")
    return int(m.group(1)) if m else None


def check_run(out, problems, label):
    """Checks one run's trace and dumps; returns the content time it reached."""
    last_t = 0
    trace = os.path.join(out, "trace.jsonl")
    with open(trace) as f:
        for line in f:
            e = json.loads(line)
            last_t = max(last_t, e.get("t", 0))
            if e["event"] == "error":
                problems.append(f"{label}: error event at {e['t']}: {e.get('message')}")
            if e["event"] == "file.write" and e.get("path") == STAR_FILE:
                v = star_value(e.get("content"))
                if v is None or v < 0:
                    problems.append(f"{label}: star write at {e['t']} holds {e.get('content')!r}")
    dumps = sorted(n for n in os.listdir(os.path.join(out, "dumps")))
    for name in dumps:
        with open(os.path.join(out, "dumps", name)) as f:
            d = json.load(f)
        where = f"{label} {name} (t={d.get('time')})"
        v = star_value(d.get("starfile"))
        if v is None:
            problems.append(f"{where}: star file holds {d.get('starfile')!r}")
            continue
        level = d.get("level")
        held = level["total"] if level else d["state"]["starcounter"]
        if held < 0 or (held != v and d.get("scene") in ("mainmenu", "levels.level1")):
            problems.append(f"{where}: the game holds {held} stars, the file {v}")
        if d.get("scene") not in KNOWN_SCENES:
            problems.append(f"{where}: unknown scene {d.get('scene')!r}")
        if name == "final.json":
            c = d.get("curtain") or {}
            if c.get("closing") or c.get("opening") or c.get("shield"):
                problems.append(f"{where}: the curtain never settled: {c}")
    return last_t


def run(carwash, seed, minutes, out, timeout_factor=3.0):
    os.makedirs(out, exist_ok=True)
    data = os.path.join(out, "data")
    problems = []
    done_ms = 0.0
    attempt = 0
    total_ms = minutes * 60000
    while done_ms < total_ms and attempt < 400:
        run_dir = os.path.join(out, f"run{attempt:03d}")
        os.makedirs(os.path.join(run_dir, "dumps"), exist_ok=True)
        left = (total_ms - done_ms) / 60000
        path = os.path.join(run_dir, "script.txt")
        with open(path, "w") as f:
            f.write(script(seed * 1000 + attempt, left, 0, os.path.join(run_dir, "dumps")))
        label = f"seed {seed} run {attempt}"
        cmd = [carwash, "--headless", "--script", path, "--seed", str(seed * 1000 + attempt), "--data-dir", data,
               "--trace", os.path.join(run_dir, "trace.jsonl")]
        # Headless runs go many times faster than real time; a run slower than real time times the factor hangs.
        limit = max(120, left * 60 * timeout_factor)
        try:
            p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=limit)
        except subprocess.TimeoutExpired:
            problems.append(f"{label}: no end within {limit:.0f} s (a hang?)")
            break
        with open(os.path.join(run_dir, "console.txt"), "wb") as f:
            f.write(p.stdout)
        if p.returncode != 0:
            tail = p.stdout.decode(errors="replace").strip().splitlines()[-5:]
            problems.append(f"{label}: exit status {p.returncode}: " + " | ".join(tail))
            break
        reached = check_run(run_dir, problems, label)
        # The back key in the menu ends a run (left to the platform): play on from a fresh start.
        done_ms += max(reached, 1000)
        attempt += 1
    print(f"seed {seed}: {done_ms / 60000:.1f} content minutes in {attempt} runs, "
          f"{len(problems)} problems")
    for p in problems[:20]:
        print("  " + p)
    return 0 if not problems else 1


def main(argv):
    if len(argv) == 4 and argv[1] == "script":
        sys.stdout.write(script(int(argv[2]), float(argv[3])))
        return 0
    if len(argv) in (6, 7) and argv[1] == "run":
        factor = float(argv[6]) if len(argv) == 7 else 3.0
        return run(argv[2], int(argv[3]), float(argv[4]), argv[5], factor)
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

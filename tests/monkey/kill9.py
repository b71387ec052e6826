#!/usr/bin/env python3
"""kill -9 while the game writes stars: the star file always holds the old or the new whole total.

  kill9.py CARWASH TRIALS OUT [SEED]

One scripted session earns and spends stars every way a wash does: the reward video in the menu, the
count-up of a brushed car's meter, and three bought shows. A reference run records every star write and the
trace line just before it (the replay is deterministic). Each trial replays the session with its trace going
into a pipe, picks one write at random, and sends SIGKILL a random 0 to 4 ms after that write's preceding
trace line arrives, so that the kill lands before, inside or just after the write. The file must then exist
and hold "N\\n" with N the total before or after that write, or, when the game ran ahead of the reader by
what the pipe holds, a total it wrote later in the reference run: never a torn, empty or unknown one.
"""
import json
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time

STAR_FILE = "starcountVelmo.txt"
START_TOTAL = 50

SESSION = """10000 tap 452 54
15000 tap 240 128
23000 tap 230 282
23500 path 20500 140 110 340 110 340 170 140 170 140 110 340 110 340 170 140 170 140 110 340 110 340 170 140 170 140 110 340 110 340 170 140 170 140 110 340 110 340 170 140 170 240 140
45000 drag 460 290 20 290 300
45500 drag 460 290 20 290 300
46300 tap 262 283.5
56500 tap 390 283.5
70500 tap 454 283.5
78000 quit
"""


def fresh(out, name):
    d = os.path.join(out, name)
    subprocess.run(["rm", "-rf", d])
    os.makedirs(os.path.join(d, "data"))
    with open(os.path.join(d, "data", STAR_FILE), "w") as f:
        f.write(f"{START_TOTAL}\n")
    return d


def command(carwash, d, seed, trace):
    return [carwash, "--headless", "--script", os.path.join(d, "..", "session.txt"), "--seed", str(seed),
            "--data-dir", os.path.join(d, "data"), "--trace", trace]


def reference(carwash, out, seed):
    d = fresh(out, "reference")
    trace = os.path.join(d, "trace.jsonl")
    t0 = time.monotonic()
    subprocess.run(command(carwash, d, seed, trace), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=True, timeout=600)
    elapsed = time.monotonic() - t0
    lines = open(trace).read().splitlines()
    writes = []  # (index of the trace line before the write, total before, total after)
    total = START_TOTAL
    for i, line in enumerate(lines):
        e = json.loads(line)
        if e["event"] == "file.write" and e.get("path") == STAR_FILE:
            new = int(e["content"])
            writes.append((i - 1, total, new))
            total = new
    return writes, elapsed


def trial(carwash, out, seed, n, writes, rnd):
    d = fresh(out, f"trial{n:03d}")
    pipe = os.path.join(d, "trace.pipe")
    os.mkfifo(pipe)
    k = rnd.randrange(len(writes))
    before_line, old, new = writes[k]
    later = {total for _, _, total in writes[k + 1:]}
    delay = rnd.uniform(0, 0.004)
    p = subprocess.Popen(command(carwash, d, seed, pipe), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    killed = False
    with open(pipe) as trace:
        for i, _ in enumerate(trace):
            if i == before_line:
                time.sleep(delay)
                os.kill(p.pid, signal.SIGKILL)
                killed = True
                break
    p.wait(timeout=600)
    path = os.path.join(d, "data", STAR_FILE)
    content = open(path).read() if os.path.isfile(path) else None
    m = re.fullmatch(r"(\d+)\n", content or "")
    value = int(m.group(1)) if m else None
    outcome = "old" if value == old else "new" if value == new else "later" if value in later else "BAD"
    ok = killed and outcome != "BAD"
    if ok:
        subprocess.run(["rm", "-rf", d])
    return ok, outcome, f"trial {n}: write {old}->{new}, kill {delay * 1000:.2f} ms after its trace line: " \
                        f"file {content!r}{'' if killed else ' (never killed)'}"


def main(argv):
    if len(argv) not in (4, 5):
        sys.stderr.write(__doc__)
        return 2
    carwash, trials, out = os.path.abspath(argv[1]), int(argv[2]), argv[3]
    seed = int(argv[4]) if len(argv) == 5 else 3
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "session.txt"), "w") as f:
        f.write(SESSION)
    writes, elapsed = reference(carwash, out, seed)
    kinds = sorted({"earn" if b > a else "spend" for _, a, b in writes})
    if len(writes) < 5 or kinds != ["earn", "spend"]:
        print(f"the session wrote too few kinds of star totals: {writes}")
        return 1
    rnd = random.Random(seed)
    counts = {"old": 0, "new": 0, "later": 0, "BAD": 0}
    bad = []
    for n in range(trials):
        ok, outcome, what = trial(carwash, out, seed, n, writes, rnd)
        counts[outcome] += 1
        if not ok:
            bad.append(what)
    print(f"{trials} kills over {len(writes)} star writes (reference run {elapsed:.1f} s): "
          f"old total {counts['old']}, new total {counts['new']}, a later total {counts['later']}, "
          f"torn, empty, unknown or missing {len(bad)}")
    for b in bad[:20]:
        print("  " + b)
    return 0 if not bad else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))

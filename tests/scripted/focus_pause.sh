#!/usr/bin/env bash
# The window loses the focus for 10 s while the curtain closes after the splash, and again in the middle of the
# balloon show. Everything holds and stays silent meanwhile, and picks up where it was: the paused run's trace
# (by content time) is the trace of the same run never paused, and the dumps and frames either side of each
# pause are the same.
set -euo pipefail
carwash=$1
out=$2
rm -rf "$out"
mkdir -p "$out"

# When does the splash jingle end? The curtain starts closing 10 ms later and takes about 1.7 s.
printf '9000 quit\n' > "$out/probe.txt"
"$carwash" --headless --script "$out/probe.txt" --data-dir "$out/probe-data" --trace "$out/probe.jsonl" --seed 1
jingle_end=$(python3 - "$out/probe.jsonl" <<'PY'
import json, sys
ev = [json.loads(l) for l in open(sys.argv[1])]
print(int(next(e["t"] for e in ev if e["event"] == "sound.end" and e["channel"] == 4)))
PY
)
curtain=$((jingle_end + 800))

# One script, written twice: with the two pauses, and without them (the later lines 10 s earlier each time).
python3 - "$out" "$curtain" <<'PY'
import sys
out, curtain = sys.argv[1], int(sys.argv[2])
lines = [
    (curtain, "pause", "c"),
    (9000, "tap 240 128"),
    (16500, "drag 460 290 20 290 300"),
    (17000, "drag 460 290 20 290 300"),
    (17800, "tap 262 283.5"),
    (20000, "pause", "s"),
    (24000, "screenshot {d}/balloons.png"),
    (40000, "dump {d}/end.json"),
    (40100, "quit"),
]
for name, paused in (("paused", True), ("plain", False)):
    d = f"{out}/{name}"
    shift, text = 0, []
    for t, cmd, *tag in lines:
        if cmd == "pause":
            if paused:
                p = tag[0]
                text += [f"{t + shift} dump {d}/{p}_before.json", f"{t + shift} screenshot {d}/{p}_before.png",
                         f"{t + shift} focus lost",
                         f"{t + shift + 5000} dump {d}/{p}_held.json",
                         f"{t + shift + 10000} focus gained", f"{t + shift + 10000} dump {d}/{p}_after.json",
                         f"{t + shift + 10000} screenshot {d}/{p}_after.png"]
                shift += 10000
            continue
        text.append(f"{t + shift} {cmd.format(d=d)}")
    import os
    os.makedirs(f"{d}/data", exist_ok=True)
    open(f"{d}/data/starcountVelmo.txt", "w").write("50\n")
    open(f"{d}/script.txt", "w").write("\n".join(text) + "\n")
PY

for run in paused plain; do
  "$carwash" --headless --script "$out/$run/script.txt" --data-dir "$out/$run/data" --trace "$out/$run/trace.jsonl" \
    --seed 3 > "$out/$run/stdout.txt" 2>&1
done

python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
def load(run):
    return [json.loads(l) for l in open(f"{out}/{run}/trace.jsonl")]
paused, plain = load("paused"), load("plain")

# Nothing starts, ends or fades between losing and regaining the focus.
focus = [i for i, e in enumerate(paused) if e["event"] == "focus"]
assert [paused[i]["focused"] for i in focus] == [False, True, False, True], focus
for lost, gained in ((focus[0], focus[1]), (focus[2], focus[3])):
    inside = [e for e in paused[lost + 1:gained] if e["event"] != "system"]
    assert not inside, f"while in the background: {inside}"
    assert paused[lost]["t"] == paused[gained]["t"], "content time moved while in the background"

# Apart from the pauses themselves, the run is the same run.
quiet = lambda ev: [e for e in ev if e["event"] not in ("focus", "system")]
a, b = quiet(paused), quiet(plain)
for x, y in zip(a, b):
    assert x == y, f"paused run differs: {x} against {y}"
assert len(a) == len(b), (len(a), len(b))

for p, what in (("c", "curtain"), ("s", "show")):
    # The frames are compared as pictures; "render" only says which frame was drawn last.
    state = lambda n: {k: v for k, v in json.load(open(f"{out}/paused/{p}_{n}.json")).items() if k != "render"}
    before, held, after = state("before"), state("held"), state("after")
    assert held.pop("focused") is False and before["focused"] is True and after["focused"] is True, what
    assert held == {k: v for k, v in before.items() if k != "focused"}, f"{what}: state moved while held"
    assert after == before, f"{what}: resumed somewhere else"
    assert open(f"{out}/paused/{p}_before.png", "rb").read() == open(f"{out}/paused/{p}_after.png", "rb").read(), \
        f"{what}: the frame changed"
c = json.load(open(f"{out}/paused/c_before.json"))["curtain"]
assert c["closing"], f"the curtain pause must fall while it moves: {c}"
s = json.load(open(f"{out}/paused/s_before.json"))
assert s["globals"]["SpecialActionActive"] is True and s["channels"], "the show pause must fall in the show"
assert open(f"{out}/paused/balloons.png", "rb").read() == open(f"{out}/plain/balloons.png", "rb").read()
assert json.load(open(f"{out}/paused/end.json")) == json.load(open(f"{out}/plain/end.json"))
PY
echo "focus_pause: ok"

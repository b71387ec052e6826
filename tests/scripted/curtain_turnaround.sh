#!/bin/bash
# The back key while the curtain is still opening over the play scene: the curtain turns around from
# where it stands (no corner creeps back), the shield stays up until it has closed, and the menu follows.
#   opening: the press comes halfway through the opening
#   early:   the press comes before the play scene has asked the curtain to open
set -euo pipefail
carwash="$1"
out="$2"
rm -rf "$out" && mkdir -p "$out"

run() {  # name, time of the back press
  local d="$out/$1"
  mkdir -p "$d"
  {
    echo "8000 tap 240 130"
    echo "$2 key back down"
    echo "$(($2 + 50)) key back up"
    for t in $(seq $(($2 + 100)) 50 $(($2 + 2000))); do echo "$t dump $d/at$t.json"; done
    echo "$(($2 + 6000)) dump $d/menu.json"
    echo "$(($2 + 6100)) quit"
  } > "$d/script.txt"
  "$carwash" --headless --script "$d/script.txt" --data-dir "$d/data" --seed 5 --trace "$d/trace.jsonl" \
    > "$d/stdout.txt" 2>&1
}
run opening 11700
run early 10800

python3 - "$out" <<'PY'
import glob, json, os, re, sys
out = sys.argv[1]
fails = []
def check(what, ok, detail):
    if not ok: fails.append(f"{what}: {detail}")

for run, press in (("opening", 11700), ("early", 10800)):
    d = f"{out}/{run}"
    dumps = sorted((int(re.search(r"at(\d+)", p).group(1)), json.load(open(p))) for p in glob.glob(f"{d}/at*.json"))
    level = [(t, x) for t, x in dumps if x["scene"] == "levels.level1"]
    check(f"{run}: dumps in the play scene", len(level) >= 10, len(level))
    closed = None
    for t, x in level:
        c = x["curtain"]
        check(f"{run} {t}: closing and not opening", (c["closing"], c["opening"]) == (True, False), c)
        check(f"{run} {t}: shield up", c["shield"] is True, c)
        off = c["offsets"]
        # Every corner only ever moves towards the closed place (all four offsets rise towards 0 at 3:2).
        if closed is not None:
            check(f"{run} {t}: no corner moves back", all(a >= b - 1e-3 for a, b in zip(off, closed)), (closed, off))
        closed = off
    trace = [json.loads(l) for l in open(f"{d}/trace.jsonl")]
    relay = [e["t"] for e in trace if e["event"] == "scene.show" and e["phase"] == "will" and e["scene"] == "loadnextscene" and e["t"] > press]
    check(f"{run}: the scene changes within one closing", relay and relay[0] - press <= 1700, relay)
    m = json.load(open(f"{d}/menu.json"))
    check(f"{run}: back in the menu on tile 1", (m["scene"], (m["menu"] or {}).get("currentSlide")) == ("mainmenu", 1), m["scene"])
    check(f"{run}: the menu's curtain opened", (m["curtain"]["shield"], m["curtain"]["opening"]) == (False, False), m["curtain"])

if fails:
    print("\n".join(f[:200] for f in fails))
    sys.exit(1)
print("curtain turnaround: ok")
PY

#!/bin/bash
# The back key with dialogs open, pressed and released as a child does: each press closes the dialog in
# front and nothing else; the program never quits and the menu never reloads while one was open.
#   question: the star-reset question over the settings panel, back twice
#   locked:   the "Not enough stars!" alert of a locked car
#   show:     the play scene's "Not enough stars!" alert of a show button
#   volume:   a volume key with the panel open; the rating popup opened from the panel, answered, then back
set -euo pipefail
carwash="$1"
out="$2"
rm -rf "$out" && mkdir -p "$out"

GEAR="32 16"; RESET="168 203.2"; RATE="312 203.2"; NO="192 192"; CLOSE="381.6 6.4"; RIGHT="431.5 134.4"
run() {  # name, stars; the script on stdin
  local d="$out/$1"
  mkdir -p "$d/data"
  printf '%s\n' "$2" > "$d/data/starcountVelmo.txt"
  sed "s#@#$d#g" > "$d/script.txt"
  "$carwash" --headless --script "$d/script.txt" --data-dir "$d/data" --seed 4 --trace "$d/trace.jsonl" \
    > "$d/stdout.txt" 2>&1 || echo "exit $?" >> "$d/stdout.txt"
}

run question 7 <<EOT
8000 tap $GEAR
8600 tap $RESET
8900 dump @/asked.json
9000 key back down
9100 key back up
9400 dump @/first.json
9500 key back down
9600 key back up
10200 dump @/second.json
10300 key back down
10400 key back up
11000 dump @/never.json
EOT

{
  echo "8000 tap $GEAR"; echo "8600 tap $RESET"; echo "8900 alert 2"; echo "9200 tap $CLOSE"
  t=9800; for i in $(seq 1 8); do echo "$t tap $RIGHT"; t=$((t + 300)); done
  echo "12800 tap 240 130"
  echo "13300 dump @/alert.json"
  echo "13400 key back down"; echo "13500 key back up"
  echo "14000 dump @/closed.json"
  echo "17000 dump @/later.json"
  echo "17100 quit"
} | run locked 7

run show 3 <<EOT
9000 tap 240 128
16500 drag 460 290 20 290 300
17000 drag 460 290 20 290 300
17800 tap 454 283.5
18100 dump @/alert.json
18200 key back down
18300 key back up
19000 dump @/closed.json
23000 dump @/later.json
23100 key back down
23200 key back up
28000 dump @/left.json
28100 quit
EOT

run volume 7 <<EOT
8000 tap $GEAR
8500 key volumeDown down
8550 key volumeDown up
8600 key volumeUp
8700 dump @/keys.json
9000 tap $RATE
9700 dump @/rating.json
9800 tap $NO
10100 dump @/answered.json
10200 key back down
10300 key back up
10900 dump @/closed.json
13000 dump @/later.json
13100 quit
EOT

python3 - "$out" <<'PY'
import json, os, sys
out = sys.argv[1]
fails = []
def check(what, got, want):
    if got != want: fails.append(f"{what}: got {got!r}, want {want!r}")
def load(run, n):
    p = f"{out}/{run}/{n}.json"
    if not os.path.exists(p):
        fails.append(f"{run}/{n}: no dump (the program ended: {open(f'{out}/{run}/stdout.txt').read()[-200:]!r})")
        return None
    return json.load(open(p))
def trace(run): return [json.loads(l) for l in open(f"{out}/{run}/trace.jsonl")]
def shows(run, scene): return [e["t"] for e in trace(run) if e["event"] == "scene.show" and e["phase"] == "will" and e["scene"] == scene]

# The reset question over the panel: the first press answers the question only, the second closes the
# panel; the stars stay. With nothing open the back key is the platform's again.
if (d := load("question", "asked")):
    check("question open", d.get("dialogs"), ["settings", "resetquestion"])
if (d := load("question", "first")):
    check("first press: question gone", d["alert"], None)
    check("first press: panel stays", d["menu"]["settingsOpen"], True)
if (d := load("question", "second")):
    check("second press: panel closed", (d["scene"], d["menu"]["settingsOpen"], d.get("dialogs")), ("mainmenu", False, []))
    check("second press: stars kept", (d["state"]["starcounter"], d["starfile"]), (7, "7\n"))
    check("second press: curtain still", d["curtain"]["closing"], False)
check("question: back with nothing open quits", os.path.exists(f"{out}/question/never.json"), False)

# The locked car's alert: closed by the press, the release reloads nothing and the locks stay.
if (d := load("locked", "alert")):
    check("locked alert", (d["alert"] or {}).get("title"), "Not enough stars!")
    check("locked tile", d["menu"]["currentSlide"], 9)
for n in ("closed", "later"):
    if (d := load("locked", n)):
        check(f"locked {n}: scene", (d["scene"], d["curtain"]["closing"], d["alert"]), ("mainmenu", False, None))
        if not d["menu"]: continue
        check(f"locked {n}: locks", d["menu"]["locked"][8:12], [True] * 4)
        check(f"locked {n}: tile", d["menu"]["currentSlide"], 9)
        check(f"locked {n}: stars", d["starfile"], "0\n")
        check(f"locked {n}: back is the menu's own", d["state"]["returnTo"], "nil")
check("locked: one visit", len(shows("locked", "mainmenu")), 1)

# The show button's alert in the play scene: the press closes it, the wash goes on; the next press
# leaves the wash.
if (d := load("show", "alert")):
    check("show alert", (d["alert"] or {}).get("title"), "Not enough stars!")
    check("show alert owns the back key", d.get("dialogs"), ["showalert"])
for n in ("closed", "later"):
    if (d := load("show", n)):
        check(f"show {n}", (d["scene"], d["curtain"]["closing"], d["alert"]), ("levels.level1", False, None))
        check(f"show {n}: stars", (d["level"] or {}).get("total"), 3)
if (d := load("show", "left")):
    check("show: the next press leaves the wash", (d["scene"], d["alert"]), ("mainmenu", None))

# Volume keys change the volume only; the rating popup opened from the panel is a dialog of its own.
if (d := load("volume", "keys")):
    check("volume keys leave the panel open", d["menu"]["settingsOpen"], True)
    check("volume stepped", round(d["masterVolume"], 6), 1.0)
vols = [round(e["volume"], 6) for e in trace("volume") if e["event"] == "master.volume"]
check("volume steps", vols, [0.9, 1.0])
if (d := load("volume", "rating")):
    check("rating over the panel", (d["menu"]["ratingOpen"], d.get("dialogs")), (True, ["settings", "rating"]))
if (d := load("volume", "answered")):
    check("answered", (d["menu"]["ratingOpen"], d["menu"]["settingsOpen"]), (False, True))
for n in ("closed", "later"):
    if (d := load("volume", n)):
        check(f"volume {n}: back closes the panel only", (d["scene"], (d["menu"] or {}).get("settingsOpen"), d["curtain"]["closing"]),
              ("mainmenu", False, False))
check("volume: one visit", len(shows("volume", "mainmenu")), 1)

if fails:
    print("\n".join(fails))
    sys.exit(1)
print("back key and dialogs: ok")
PY

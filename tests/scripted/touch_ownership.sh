#!/bin/bash
# A touch belongs to what it started on, for its whole life:
#   strip:  a second drag of the tool strip while it still glides (the last buttons have not risen yet,
#           so the finger lands on the bar between them) moves the strip, never the tool in hand
#   dragon: a finger that went down on the flying dragon and is lifted over the car never uses the tool
set -euo pipefail
carwash="$1"
out="$2"
rm -rf "$out" && mkdir -p "$out"

play() {  # dir, stars, script
  local d="$1"
  rm -rf "$d/data" && mkdir -p "$d/data"
  printf '%s\n' "$2" > "$d/data/starcountVelmo.txt"
  "$carwash" --headless --script "$3" --data-dir "$d/data" --seed 7 --trace "$d/trace.jsonl" > "$d/stdout.txt" 2>&1
}

d="$out/strip"; mkdir -p "$d"
cat > "$d/script.txt" <<EOT
9000 tap 240 128
16400 dump $d/before.json
16500 drag 460 290 20 290 300
17000 drag 460 290 20 290 300
17400 dump $d/after.json
17500 quit
EOT
play "$d" 0 "$d/script.txt"

# Two drags take the strip to its left end, where the dragon's button stands at x 198. The first run
# finds the dragon's body on screen; the second puts a finger there and drags it onto the car's roof.
d="$out/dragon"; mkdir -p "$d"
head='9000 tap 240 128
16500 drag 460 290 20 290 300
17000 drag 460 290 20 290 300
17800 tap 198 283.5'
printf '%s\n20000 dump %s/find.json\n20050 quit\n' "$head" "$d" > "$d/find.txt"
play "$d" 30 "$d/find.txt"
read -r bx by < <(python3 -c "import json,sys; b=json.load(open(sys.argv[1]))['level']['dragon']['body']; print(b[0], b[1])" "$d/find.json")
cat > "$d/script.txt" <<EOT
$head
19900 dump $d/before.json
20000 down $bx $by
20100 move 120 90
20200 move 180 70
20300 move 240 60
20400 dump $d/held.json
20500 up 240 60
21000 dump $d/after.json
21100 quit
EOT
play "$d" 30 "$d/script.txt"

python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
fails = []
def check(what, got, want):
    if got != want: fails.append(f"{what}: got {got!r}, want {want!r}")
def lv(run, n): return json.load(open(f"{out}/{run}/{n}.json"))["level"]

b, a = lv("strip", "before"), lv("strip", "after")
check("strip: the tool stays where it lay", (a["toolx"], a["tooly"], a["toolinuse"]), (b["toolx"], b["tooly"], False))
check("strip: the second drag moves the strip to its end", a["stripx"], a["stripmin"])
check("strip: no washing", a["foamitems"], 0)

b = lv("dragon", "before")
check("dragon: flying", b["dragon"]["flying"], True)
for n in ("held", "after"):
    x = lv("dragon", n)
    check(f"dragon {n}: the tool is not used", (x["toolinuse"], x["toolx"], x["tooly"], x["foamitems"]),
          (False, b["toolx"], b["tooly"], 0))
    check(f"dragon {n}: no star", (x["total"], x["activestars"]), (b["total"], b["activestars"]))
trace = [json.loads(l) for l in open(f"{out}/dragon/trace.jsonl")]
tool = [e["t"] for e in trace if e["event"] == "sound.play" and 9 <= e["channel"] <= 18 and e["t"] >= 20000]
check("dragon: no tool sound", tool, [])
fire = [e["t"] for e in trace if e["event"] == "sound.play" and e["channel"] == 30 and e["t"] >= 20000]
check("dragon: the finger on the dragon makes it breathe fire", len(fire) >= 1, True)

if fails:
    print("\n".join(fails))
    sys.exit(1)
print("touch ownership: ok")
PY

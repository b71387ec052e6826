#!/usr/bin/env bash
# Drip: a child picks car 1, takes the dropper and dabs it over the car. The drop water fills at most a
# hundredth per 100 ms; meter 7 lights as it passes 0.2, 0.3, 0.5 and 0.7 and once more when it is full.
set -euo pipefail
bin="$(realpath "$1")"
out="$2"
rm -rf "$out"
mkdir -p "$out"
out="$(realpath "$out")"
cd "$out"
cat >"$out/script.txt" <<EOF2
9000 tap 240 128
17000 tap 422 283.5
17600 path 15500 150 100 330 100 330 170 150 170 150 110 320 110 320 160 160 160 200 130
19300 screenshot $out/drip.png
20000 dump early.json
27000 dump mid.json
33300 dump end.json
33400 quit
EOF2
"$bin" --headless --script "$out/script.txt" --data-dir "$out/data" --seed 3 --trace "$out/trace.jsonl"
python3 - "$out" <<'EOF2'
import json, sys
out = sys.argv[1]
d = {n: json.load(open(f"{out}/{n}.json")) for n in ("early", "mid", "end")}
lv = {n: j["level"] for n, j in d.items()}
# At most 0.01 per 100 ms from the first dab at 17.6 s.
for n, t in (("early", 20.0), ("mid", 27.0)):
    drops = lv[n]["layers"]["drops"]
    assert drops <= (t - 17.6) / 10 + 0.011, (n, drops)
    assert drops >= (t - 17.6) / 10 * 0.7, (n, drops)
    want = sum(drops > w + 1e-4 for w in (0.2, 0.3, 0.5, 0.7))
    assert lv[n]["activestars"][6] == want, (n, drops, lv[n]["activestars"])
end = lv["end"]
assert end["currenttool"] == 7
assert end["layers"]["drops"] == 1, end["layers"]
assert end["activestars"][6] == 5 and sum(end["activestars"]) == 5, end["activestars"]
# Meters 1, 2 and 4 are empty: the dirt stays.
assert end["layers"]["dirt1"] == 1 and end["layers"]["dirt2"] == 1, end["layers"]
assert d["end"]["starfile"] == "5\n", repr(d["end"]["starfile"])
trace = [json.loads(l) for l in open(f"{out}/trace.jsonl")]
assert any(t.get("event") == "sound.play" and t["channel"] == 15 and t["sound"].endswith("action7.mp3")
           for t in trace)
print("drip ok: drops", lv["early"]["layers"]["drops"], lv["mid"]["layers"]["drops"], "stars", end["activestars"][6])
EOF2

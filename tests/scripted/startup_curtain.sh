#!/usr/bin/env bash
# From launch through the splash to the curtain closed over the change to the menu, at 3:2 and wider;
# the star file of a first launch and of a returning player.
set -euo pipefail
carwash=$1
out=$2
rm -rf "$out"
mkdir -p "$out"

# First pass: when does the jingle end? (its length is the asset's)
printf '9000 quit\n' > "$out/probe.txt"
"$carwash" --headless --script "$out/probe.txt" --data-dir "$out/probe-data" --trace "$out/probe.jsonl" --seed 1
jingle_end=$(python3 - "$out/probe.jsonl" <<'PY'
import json, sys
ev = [json.loads(l) for l in open(sys.argv[1])]
print(int(next(e["t"] for e in ev if e["event"] == "sound.end" and e["channel"] == 4)))
PY
)
closed_at=$((jingle_end + 1700))

for size in 960x640 1280x640; do
  dir="$out/$size"
  mkdir -p "$dir"
  cat > "$dir/script.txt" <<EOT
100 dump $dir/open.json
$closed_at dump $dir/closed.json
$((closed_at + 100)) quit
EOT
  "$carwash" --headless --script "$dir/script.txt" --window "$size" --data-dir "$dir/data" \
    --trace "$dir/trace.jsonl" --seed 1
  python3 - "$dir" "$size" <<'PY'
import json, sys
d, size = sys.argv[1], sys.argv[2]
sox = {"960x640": 0.0, "1280x640": -80.0}[size]
ev = [json.loads(l) for l in open(d + "/trace.jsonl")]
def fail(msg):
    sys.exit(f"{size}: {msg}")

scenes = [(e["event"], e["scene"], e.get("phase")) for e in ev if e["event"].startswith("scene.")]
want = [("scene.show", "loadnextscene", "will"), ("scene.show", "loadnextscene", "did"),
        ("scene.hide", "loadnextscene", "will"), ("scene.show", "TW_logo", "will"),
        ("scene.hide", "loadnextscene", "did"), ("scene.show", "TW_logo", "did"),
        ("scene.destroy", "loadnextscene", None), ("scene.hide", "TW_logo", "will"),
        ("scene.show", "loadnextscene", "will"), ("scene.hide", "TW_logo", "did"),
        ("scene.show", "loadnextscene", "did"), ("scene.destroy", "TW_logo", None)]
if scenes[:len(want)] != want:
    fail(f"scene events {scenes[:len(want)]}")
if not any(s == ("scene.show", "mainmenu", "will") for s in scenes):
    fail("the relay did not go on to the menu")

plays = [e for e in ev if e["event"] == "sound.play"]
jingle = [e for e in plays if e["sound"] == "sounds/Audiologo.mp3"]
if len(jingle) != 1 or jingle[0]["channel"] != 4:
    fail(f"jingle {jingle}")
shown = next(e["t"] for e in ev if e["event"] == "scene.show" and e["scene"] == "TW_logo" and e["phase"] == "did")
if abs(jingle[0]["t"] - shown - 300) > 17:
    fail(f"jingle at {jingle[0]['t']}, splash shown at {shown}")
vol32 = [e for e in ev if e["event"] == "channel.volume" and e["channel"] == 32]
if len(vol32) != 1 or abs(vol32[0]["volume"] - 0.3) > 1e-6:
    fail(f"channel 32 volume {vol32}")
curtain = [e for e in plays if e["channel"] == 32]
if not curtain or curtain[0]["sound"] != "sounds/Orlin/transition_02.mp3":
    fail(f"curtain sound {curtain}")
end4 = next(e["t"] for e in ev if e["event"] == "sound.end" and e["channel"] == 4)
if not 0 < curtain[0]["t"] - end4 <= 10 + 17:
    fail(f"curtain starts {curtain[0]['t'] - end4} ms after the jingle")

def offsets(name):
    return json.load(open(f"{d}/{name}.json"))["curtain"]
o = offsets("open")
if o["offsets"] != [-200, -160, -570 + sox, -570 + sox] or o["shield"] or o["closing"]:
    fail(f"open curtain {o}")
c = offsets("closed")
if c["offsets"] != [sox, sox, -sox, -sox] or not c["shield"]:
    fail(f"closed curtain {c}")
dump = json.load(open(f"{d}/closed.json"))
if dump["scene"] != "mainmenu" or dump["state"]["nextscene"] != "mainmenu":
    fail(f"after the splash: scene {dump['scene']}")
PY
done

# First launch: the star file is created holding exactly "0\n".
first="$out/960x640"
python3 - "$first" <<'PY'
import json, sys
d = sys.argv[1]
content = open(d + "/data/starcountVelmo.txt", "rb").read()
assert content == b"0\n", content
dump = json.load(open(d + "/open.json"))
assert dump["starfile"] == "0\n" and dump["state"]["starcounter"] == 0, dump["starfile"]
writes = [json.loads(l) for l in open(d + "/trace.jsonl") if '"file.write"' in l]
assert writes[0]["path"] == "starcountVelmo.txt" and writes[0]["content"] == "0\n", writes
PY

# A returning player with twelve stars.
mkdir -p "$out/twelve/data"
printf '12\n' > "$out/twelve/data/starcountVelmo.txt"
printf '100 dump %s\n200 quit\n' "$out/twelve/d.json" > "$out/twelve/script.txt"
"$carwash" --headless --script "$out/twelve/script.txt" --data-dir "$out/twelve/data" --trace "$out/twelve/t.jsonl"
python3 - "$out/twelve" <<'PY'
import json, sys
d = sys.argv[1]
dump = json.load(open(d + "/d.json"))
assert dump["state"]["starcounter"] == 12, dump["state"]
assert open(d + "/data/starcountVelmo.txt").read() == "12\n"
assert not any('"file.write"' in l for l in open(d + "/t.jsonl")), "a read file must not be rewritten"
PY
echo "startup_curtain: ok"

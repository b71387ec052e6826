#!/usr/bin/env bash
# Volume keys step the master volume by tenths within 0..1, in any scene, and are never left to the
# platform; the back key on the splash (nothing to return to) is.
set -euo pipefail
carwash=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
cat >"$out/script.txt" <<EOT
300 key volumeDown
400 key volumeDown
500 key volumeDown
600 dump $out/down.json
700 key volumeUp
800 key volumeUp
900 key volumeUp
1000 key volumeUp
1100 key volumeUp down
1200 key volumeUp up
1300 dump $out/up.json
1400 key back down
1500 dump $out/backdown.json
1600 key back up
5000 dump $out/never.json
EOT
"$carwash" --headless --script "$out/script.txt" --data-dir "$out/data" --trace "$out/trace.jsonl"
python3 - "$out" <<'PY'
import json, os, sys
out = sys.argv[1]
down = json.load(open(out + "/down.json"))
assert abs(down["masterVolume"] - 0.7) < 1e-6, down["masterVolume"]
up = json.load(open(out + "/up.json"))
assert up["masterVolume"] == 1.0, up["masterVolume"]
assert os.path.exists(out + "/backdown.json"), "a back press quit the program"
assert not os.path.exists(out + "/never.json"), "the back release on the splash was not left to the platform"
vols = [round(e["volume"], 6) for e in map(json.loads, open(out + "/trace.jsonl")) if e["event"] == "master.volume"]
assert vols == [0.9, 0.8, 0.7, 0.8, 0.9, 1.0], vols
PY
echo "volume_keys: ok"

#!/usr/bin/env bash
# The rating popup and the promotion badge from outside: the rating tile opens the popup, the back key
# closes it, "yes" opens the store page once; back in the menu the badge slides in on the second show
# and a touch on it opens one of the maker's pages. Both pages wait for a grown-up's three-second hold.
set -euo pipefail
carwash="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out/data"
printf '7\n' > "$out/data/starcountVelmo.txt"

R=431.5   # right arrow
Y=134.4
{
  t=8000
  for i in $(seq 1 12); do echo "$t tap $R $Y"; t=$((t + 300)); done
  echo "11900 screenshot $out/menu.png"
  echo "12000 tap 240 130"                  # the rating tile
  echo "12400 dump $out/open.json"
  echo "12600 key back"
  echo "13000 dump $out/closed.json"
  echo "13500 tap 240 130"
  echo "14000 tap 288 192"                  # "yes": the grown-up gate
  echo "14200 dump $out/answered.json"
  echo "14200 screenshot $out/gate.png"
  echo "14300 down 240 195"                 # a hold let go too soon
  echo "15300 up 240 195"
  echo "15400 down 240 195"                 # a grown-up's hold
  echo "18500 up 240 195"
  echo "18800 key back"                     # returnTo is still "mainmenu": the menu anew
  echo "25500 dump $out/second.json"
  echo "25600 tap 10 310"                   # the badge's corner
  echo "27500 down 240 195"
  echo "30600 up 240 195"
  echo "31000 dump $out/touched.json"
  echo "31100 quit"
} > "$out/script.txt"

"$carwash" --headless --seed 2 --script "$out/script.txt" --data-dir "$out/data" --trace "$out/trace.jsonl"

python3 - "$out" "$(dirname "$0")/../../assets/settings/platform.json" "$(dirname "$0")" <<'PY'
import json, sys
out = sys.argv[1]
sys.path.insert(0, sys.argv[3])
from png_pixels import read_png
def load(n): return json.load(open(f"{out}/{n}.json"))
fails = []
def check(name, got, want):
    if got != want: fails.append(f"{name}: got {got!r}, want {want!r}")

d = load("open")
check("open", d["menu"]["ratingOpen"], True)
check("open slot", d["globals"]["functiontocall"], True)
check("open returnTo", d["state"]["returnTo"], "mainmenu")
d = load("closed")
check("back closes", d["menu"]["ratingOpen"], False)
check("closed scene", d["scene"], "mainmenu")
d = load("answered")
check("yes closes", d["menu"]["ratingOpen"], False)
check("yes hands over to the gate", d["dialogs"], ["grownupgate"])
d = load("second")
check("second scene", d["scene"], "mainmenu")
check("second show", (d["globals"]["sessioncounter"], d["globals"]["werbecounter"]), (2, 2))

# The gate dims the menu behind its panel: the screen's edges, beside the panel, go dark.
_, _, menu_px = read_png(f"{out}/menu.png")
_, _, gate_px = read_png(f"{out}/gate.png")
edges = [(20, 40), (940, 300), (100, 600), (860, 600), (20, 320)]
light = lambda px: sum(sum(px(x, y)) for x, y in edges)
if light(gate_px) > 0.45 * light(menu_px):
    fails.append(f"the gate does not dim the menu: {light(gate_px)} against {light(menu_px)}")

trace = [json.loads(l) for l in open(f"{out}/trace.jsonl")]
urls = [e["url"] for e in trace if e["event"] == "url.open"]
squeaks = [e for e in trace if e["event"] == "sound.play" and e["sound"] == "werbung/squeeze-toy-1.wav"]
check("store page opened once", urls[:1], ["https://play.google.com/store/apps/details?id=com.example.carwash"])
check("pages opened", len(urls), 2)
opens = [e["t"] for e in trace if e["event"] == "url.open"]
if opens and opens[0] < 18400:
    fails.append(f"the store page opened at {opens[0]} ms, before the grown-up's hold ended its three seconds")
pages = json.load(open(sys.argv[2]))["pages"]
badge_pages = {pages[k] for k in ("siblinggame1", "siblinggame2", "siblinggame3", "developer")}
if len(urls) == 2 and urls[1] not in badge_pages:
    fails.append(f"the badge opened {urls[1]!r}, not one of the maker's pages")
check("squeaks", len(squeaks), 1)
if urls and squeaks and len(urls) == 2:
    opened = [e["t"] for e in trace if e["event"] == "url.open"][1]
    if opened < squeaks[0]["t"]:
        fails.append("the badge's page opened before its squeak")

if fails:
    print("\n".join(fails))
    sys.exit(1)
print("menu prompts: ok")
PY

# The gate switched off in the settings: "yes" opens the store page at the touch, as before.
mkdir -p "$out/off/assets/settings" "$out/off/data"
printf '7\n' > "$out/off/data/starcountVelmo.txt"
python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); s["parentalGate"]=False; json.dump(s,open(sys.argv[2],"w"))' \
  "$(dirname "$0")/../../assets/settings/platform.json" "$out/off/assets/settings/platform.json"
{
  t=8000
  for i in $(seq 1 12); do echo "$t tap $R $Y"; t=$((t + 300)); done
  echo "12000 tap 240 130"
  echo "12500 tap 288 192"
  echo "12800 dump $out/off/answered.json"
  echo "12900 quit"
} > "$out/off/script.txt"
"$carwash" --headless --seed 2 --script "$out/off/script.txt" --data-dir "$out/off/data" --assets "$out/off/assets" \
  --trace "$out/off/trace.jsonl" > /dev/null
python3 - "$out/off" <<'PY'
import json, sys
out = sys.argv[1]
urls = [json.loads(l)["url"] for l in open(f"{out}/trace.jsonl") if json.loads(l)["event"] == "url.open"]
d = json.load(open(f"{out}/answered.json"))
if urls != ["https://play.google.com/store/apps/details?id=com.example.carwash"] or d["dialogs"]:
    print(f"gate off: pages {urls!r}, dialogs {d['dialogs']!r}")
    sys.exit(1)
print("menu prompts, gate off: ok")
PY

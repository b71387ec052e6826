#!/usr/bin/env bash
# Moving 2x2 sprites against LÖVE 11.4 on the same machine in the same run: both under one Xvfb display,
# alternating runs at two sprite counts; from each engine's median frame times the count that fits a 16 ms
# frame (the cost is linear in the count), and the ratio. Then the tree against the bare one-buffer loop
# at 200,000 sprites. Installs the `love` Debian package if it is missing.
# Usage: bench/peer.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$here/build}")"
rounds="${2:-3}"
if ! command -v love >/dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y love
fi
cmake --build "$build" --target bench_peer_sprites >/dev/null
ours="$build/bench/bench_peer_sprites"
export SDL_AUDIODRIVER=dummy

log="$(mktemp)"
xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$ours" "$here/bench/peer" "$rounds" <<'RUN' | tee "$log"
set -euo pipefail
ours=$1 peer=$2 rounds=$3
lo=10000 hi=40000
for r in $(seq "$rounds"); do
  for n in $lo $hi; do
    "$ours" tree $n 120
    love "$peer" $n 120 2>/dev/null | grep sprites
  done
done
for r in $(seq "$rounds"); do
  "$ours" tree 200000 30
  "$ours" bare 200000 30
done
RUN
python3 - "$log" <<'PY'
import re, statistics, sys
runs = {}
for line in open(sys.argv[1]):
    m = re.match(r"(\w+) (\d+) sprites: ([\d.]+) ms", line)
    if m:
        runs.setdefault((m[1], int(m[2])), []).append(float(m[3]))
med = {k: statistics.median(v) for k, v in runs.items()}
def fits(engine):
    (n1, t1), (n2, t2) = sorted((n, t) for (e, n), t in med.items() if e == engine and n < 200000)
    slope = (t2 - t1) / (n2 - n1)
    return n1 + (16 - t1) / slope
ours, love = fits("tree"), fits("love")
print(f"sprites moved and drawn in 16 ms: ours {ours:,.0f}, LOVE 11.4 {love:,.0f}, ratio {ours / love:.2f}")
t, b = med.get(("tree", 200000)), med.get(("bare", 200000))
if t and b:
    print(f"200,000 sprites: tree {t:.1f} ms, bare loop {b:.1f} ms, ratio {t / b:.2f}")
PY
rm -f "$log"

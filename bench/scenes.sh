#!/usr/bin/env bash
# Frame costs of the scripted scenes: each scene is replayed in a 960x640 window under Xvfb (software GL),
# every frame drawn, and summarised over the part that matters (frame_stats.py tells the columns; times in
# ms of the game thread's CPU).
# The round trips print the resident memory on each return to the menu. Last, every frame of every run over
# FRAME_CAP_MS (default 8) of CPU is listed with its phases.
# "floor" prints what a bare SDL window with a GL context of the same size takes, under the same display.
# Usage: bench/scenes.sh [BUILD_DIR] [SCENE...]   (scenes: floor menu foam balloons oil confetti dragon aquarium
#        oil10 roundtrips; default all)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$here/build}")"
shift || true
scenes=("$@")
[ ${#scenes[@]} -eq 0 ] && scenes=(floor menu foam balloons oil confetti dragon aquarium oil10 roundtrips)
carwash="$build/carwash"
out="${BENCH_OUT:-$build/bench_scenes}"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy

# The show strip dragged to its left end puts buttons 11 to 15 at x 198, 262, 326, 390 and 454.
strip='16500 drag 460 290 20 290 300
17000 drag 460 290 20 290 300'
show_x() { echo $((198 + 64 * ($1 - 11))); }

# run NAME STARS FROM_MS TO_MS < script: replays the script with that many stars and summarises the window.
run() {
  local name=$1 stars=$2 from=$3 to=$4
  local dir="$out/$name"
  rm -rf "$dir" && mkdir -p "$dir/data"
  printf '%s\n' "$stars" >"$dir/data/starcountVelmo.txt"
  cat >"$dir/script.txt"
  xvfb-run -a -s "-screen 0 1280x800x24" "$carwash" --window 960x640 --seed 3 --script "$dir/script.txt" \
    --data-dir "$dir/data" --frame-times "$dir/frames.txt" >"$dir/console.txt" 2>&1
  python3 "$here/bench/frame_stats.py" "$name" "$dir/frames.txt" "$from" "$to"
  # The frame budget: every frame of the run over it, first ones included, and where its time went.
  python3 "$here/bench/frame_stats.py" --over "${FRAME_CAP_MS:-8}" "$name" "$dir/frames.txt" >>"$out/over.txt"
}

declare -A button=([dragon]=11 [balloons]=12 [aquarium]=13 [oil]=14 [confetti]=15)
python3 "$here/bench/frame_stats.py" --header
: >"$out/over.txt"
for s in "${scenes[@]}"; do
  case $s in
    floor)
      cmake --build "$build" --target bench_memory_floor >/dev/null
      xvfb-run -a -s "-screen 0 1280x800x24" "$build/bench/bench_memory_floor" 600 audio 2>/dev/null | sed 's/^/  /'
      ;;
    menu)
      run menu 0 6000 20000 <<EOF
8000 drag 400 130 80 130 300
11000 drag 80 130 400 130 300
20000 quit
EOF
      ;;
    foam)
      # The sponge over the body until the 270 foam items are down, then on rubbing with all of them.
      run foam 0 45000 54000 <<EOF
9000 tap 240 128
16500 path 38000 120 100 360 100 360 180 120 180 120 120 340 120 340 160 140 160 120 100 360 100 360 180 120 180 120 120 340 120 340 160 140 160 120 100 360 100 360 180 120 180 120 120 340 120 340 160 140 160
55000 quit
EOF
      ;;
    balloons | oil | confetti | dragon | aquarium)
      run "$s" 50 17800 40000 <<EOF
9000 tap 240 128
$strip
17800 tap $(show_x "${button[$s]}") 283.5
21000 path 6000 200 150 300 150 200 200 300 200 200 150
40000 quit
EOF
      ;;
    oil10)
      {
        echo "9000 tap 240 128"
        echo "$strip"
        for i in $(seq 0 9); do echo "$((17800 + i * 15000)) tap $(show_x 14) 283.5"; done
        echo "$((17800 + 10 * 15000)) quit"
      } | run oil10 100 $((17800 + 9 * 15000)) $((17800 + 10 * 15000))
      ;;
    roundtrips)
      {
        t=8000
        for i in $(seq 1 30); do
          # The 6th, 10th, 20th and 30th menu show ask for a rating; the back key says no.
          case $i in 6 | 10 | 20 | 30) echo "$t key back"; t=$((t + 600)) ;; esac
          echo "$t tap 240 130"
          echo "$((t + 9000)) tap 12 10"
          t=$((t + 15000))
        done
        echo "$t quit"
      } | run roundtrips 0 0 1e9
      python3 - "$out/roundtrips/frames.txt" <<'PY'
import sys
rows = [l.split() for l in list(open(sys.argv[1]))[1:]]
# The last menu frame before each trip into the wash: resident and anonymous MB (the anonymous part is
# the process's own; file pages come and go with the machine's memory pressure).
trips = [rows[i - 1] for i in range(1, len(rows))
         if rows[i][1].startswith("levels.") and not rows[i - 1][1].startswith("levels.")]
for col, what in ((8, "resident"), (9, "anonymous")):
    mb = [int(r[col]) / 1024 for r in trips if len(r) > col]
    if not mb:
        continue
    print(f"  menu before each of {len(mb)} trips, {what} MB:", " ".join(f"{m:.0f}" for m in mb))
    print(f"    first {mb[0]:.1f}  last {mb[-1]:.1f}  max {max(mb):.1f}" +
          (f"  growth from trip 2 to last {mb[-1] - mb[1]:+.1f}" if len(mb) > 2 else ""))
PY
      ;;
    *) echo "unknown scene $s" >&2; exit 2 ;;
  esac
done
echo "frames over ${FRAME_CAP_MS:-8} ms of the game thread's CPU (step, draw and present):"
cat "$out/over.txt"

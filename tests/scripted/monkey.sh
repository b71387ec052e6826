#!/usr/bin/env bash
# A short monkey: two seeds of one content minute each (random taps, drags, several fingers, keys) with no
# crash, hang or error event, and the star file always equal to the game's total.
set -uo pipefail
carwash=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
here=$(dirname "$0")
status=0
for seed in 1 2; do
  python3 "$here/../monkey/monkey.py" run "$carwash" "$seed" 1 "$out/seed$seed" || status=1
done
exit $status

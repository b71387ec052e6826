#!/usr/bin/env bash
# kill -9 at the moments the game writes stars (reward, count-up, purchases): the star file always holds
# the old or the new whole total. A short run here; the long one is tests/monkey/kill9.py with more trials.
set -uo pipefail
python3 "$(dirname "$0")/../monkey/kill9.py" "$1" 30 "$2"

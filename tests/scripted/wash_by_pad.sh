#!/usr/bin/env bash
# A whole wash of car 1 with a game controller only: the stick and the D-pad steer the finger, A taps and
# holds, the tools are tapped on the strip (slid along for tools 8 to 10), the move-out button drives the car
# out, and B in the menu is the back key that leaves the game.
set -euo pipefail
exec "$(dirname "$0")/pointer_wash.bash" pad "$@"

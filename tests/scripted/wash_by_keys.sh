#!/usr/bin/env bash
# A whole wash of car 1 with the keyboard only: the arrows page the carousel, the finger comes at a key and
# taps the car with Return, the digits pick the ten tools, the arrows and WASD steer the finger with Return
# held down to scrub, and it taps the move-out button; the car drives out to the menu.
set -euo pipefail
exec "$(dirname "$0")/pointer_wash.bash" keys "$@"

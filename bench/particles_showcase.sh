#!/usr/bin/env bash
# Draws every emitter definition side by side under Xvfb and writes the picture.
# Usage: bench/particles_showcase.sh [BUILD_DIR] [OUT.png]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
out="${2:-$build/particles_showcase.png}"
cmake --build "$build" --target bench_particles_showcase >/dev/null
# The definitions and textures straight from the source tree, so the picture shows what is committed.
xvfb-run -a -s "-screen 0 1440x960x24" "$build/bench/bench_particles_showcase" "$out" "$here/assets"

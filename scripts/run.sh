#!/usr/bin/env bash
# Builds the programs and the sample data, then runs the game on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

build=${VORN_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_BUILD_TESTS=OFF -DVORN_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j "$(nproc)" --target tk00 sample_game

game="$build/sample/game/main"
echo "running $game/tk00"
cd "$game"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" ./tk00 "$@"
fi
exec ./tk00 "$@"

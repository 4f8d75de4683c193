#!/usr/bin/env bash
# Installs what is missing, builds, and plays. Where there is no display the game runs
# headless and plays its demo on its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target truckgame
exec build/app/truckgame --headless --script content/scenarios/demo.scn "$@"

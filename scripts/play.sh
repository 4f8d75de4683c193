#!/usr/bin/env bash
# Installs what is missing, builds, and plays: in a window where there is a display,
# otherwise headless, where the game plays its demo on its own. Extra arguments go to
# the game (e.g. --fullscreen, --size 1920x1080).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target truckgame
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # Should no window open after all, the game says why and plays the headless demo.
  exec build/app/truckgame "$@"
fi
exec build/app/truckgame --headless --script content/scenarios/demo.scn "$@"

#!/usr/bin/env bash
# Installs what is missing, builds, and plays: in a window where there is a display,
# otherwise headless, where the game plays five missions on its own (the autopilot
# drives, through the same buttons and controls a player uses). Extra arguments go to
# the game (e.g. --fullscreen, --size 1920x1080).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# The same build settings as the test script's first build, so neither rebuilds the other's.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRUCK_DEBUG_INFO=none >/dev/null
cmake --build build -j "$(nproc)" --target truckgame
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # Should no window open after all, the game says why and plays itself headless.
  exec build/app/truckgame "$@"
fi
exec build/app/truckgame --headless --autoplay 5 "$@"

#!/bin/bash
# Remakes docs/screenshots/ at a desktop window, a 20:9 phone and a 4:3 tablet size; run from
# the repository root (uses a private X server when there is no display).
set -e
cd "$(dirname "$0")/../.."
run=()
[ -z "$DISPLAY" ] && run=(bash tests/engine/render/with_xvfb.sh)
for size in 1280x720 2400x1080 1024x768; do
  data=$(mktemp -d)
  "${run[@]}" build/app/truckgame --size "$size" --data-dir "$data" --script docs/screenshots/screenshots.scn
  rm -rf "$data"
done

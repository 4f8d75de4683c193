#!/usr/bin/env bash
# The menus' pictures at the desktop and the phone size (docs/screenshots/menus/), from the
# repository root: docs/screenshots/menus.sh [build/app/truckgame]. Every screen is taken at
# both sizes in four languages; the pictures kept are a desktop and a phone set that between
# them show each screen and each script.
set -euo pipefail
game=${1:-build/app/truckgame}
data=$(mktemp -d)
trap 'rm -rf "$data" docs/screenshots/menus/out' EXIT
for size in 1280x720 2400x1080; do
  rm -rf docs/screenshots/menus/out
  tests/engine/render/with_xvfb.sh "$game" --script docs/screenshots/menus.scn --size "$size" --data-dir "$data" \
    | grep -v '^ok' || true
  if [ "$size" = 1280x720 ]; then keep="menu-en settings-en newgame-en shop-en loading-en menu-zh settings-ru
    more-en more-ru more-zh keys-en keys-ru pad-zh"
  else keep="menu-ru settings-zh shop-zh settings-es newgame-ru menu-en more-en more-ru more-zh keys-zh keys-es"; fi
  for name in $keep; do
    mv "docs/screenshots/menus/out/$name.png" "docs/screenshots/menus/$name-${size%%x*}.png"
  done
done

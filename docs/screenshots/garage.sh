#!/bin/sh
# Makes the garage's screenshots from the repository root, in a window or under
# tests/engine/render/with_xvfb.sh:  sh docs/screenshots/garage.sh [build/app/truckgame]
set -e
game=$(realpath "${1:-build/app/truckgame}")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shoot() {  # size language suffix
    rm -rf "$work/data" && mkdir -p "$work/out"
    (cd "$work/out" && "$game" --script "$here/garage.scn" --size "$1" --lang "$2" --data-dir "$work/data" >/dev/null)
    for f in "$work"/out/*.png; do mv "$f" "$here/$(basename "$f" .png)$3.png"; done
}
shoot 1280x720 en ""
shoot 2400x1080 en -phone
shoot 1280x720 ru -ru
shoot 2400x1080 zh-Hans -zh

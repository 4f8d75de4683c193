#!/bin/sh
# Makes the garage's screenshots from the repository root, in a window or under
# tests/engine/render/with_xvfb.sh:  sh docs/screenshots/garage.sh [build/app/truckgame]
set -e
game=$(realpath "${1:-build/app/truckgame}")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shoot() {  # size language suffix pictures...
    size=$1 lang=$2 suffix=$3
    shift 3
    rm -rf "$work/data" "$work/out" && mkdir -p "$work/out"
    (cd "$work/out" && "$game" --script "$here/garage.scn" --size "$size" --lang "$lang" --data-dir "$work/data" >/dev/null)
    for p in "$@"; do mv "$work/out/$p.png" "$here/$p$suffix.png"; done
}
shoot 1280x720 en "" garage garage-nomoney garage-upgrades garage-paint
shoot 2400x1080 en -phone garage garage-paint
shoot 1280x720 ru -ru garage garage-upgrades garage-nomoney
shoot 2400x1080 zh-Hans -zh garage garage-upgrades

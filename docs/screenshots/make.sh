#!/bin/bash
# Remakes docs/screenshots/ at a desktop window, a 20:9 phone and a 4:3 tablet size, the three
# at once; run from the repository root (each uses a private X server when there is no display).
set -e
cd "$(dirname "$0")/../.."
run=()
[ -z "$DISPLAY" ] && run=(bash tests/engine/render/with_xvfb.sh)
logs=$(mktemp -d)
pids=()
for size in 1280x720 2400x1080 1024x768; do
  (
    data=$(mktemp -d)
    trap 'rm -rf "$data"' EXIT
    "${run[@]}" build/app/truckgame --size "$size" --data-dir "$data" --script docs/screenshots/screenshots.scn \
      >"$logs/$size.log" 2>&1
  ) &
  pids+=($!)
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
for size in 1280x720 2400x1080 1024x768; do echo "$size: $(tail -n 1 "$logs/$size.log")"; done
[ $failed = 0 ] && rm -rf "$logs" || echo "logs in $logs"
exit $failed

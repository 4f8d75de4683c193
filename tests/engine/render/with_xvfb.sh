#!/usr/bin/env bash
# Runs a command with a display: the current one, or a private virtual X server started
# for it (and stopped after). TRUCK_GL_REQUIRED tells the drawing tests that a display is
# there, so they fail instead of skipping when they cannot draw.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  TRUCK_GL_REQUIRED=1 exec "$@"
fi
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "with_xvfb: no DISPLAY and no Xvfb; running without a display" >&2
  exec "$@"
fi
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
pid=$!
cleanup() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
for _ in $(seq 200); do
  [ -s "$dir/display" ] && break
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "with_xvfb: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$dir/display" ]; then
  echo "with_xvfb: Xvfb gave no display number in 10 s" >&2
  exit 1
fi
DISPLAY=":$(head -n1 "$dir/display")" TRUCK_GL_REQUIRED=1 "$@"

#!/usr/bin/env bash
# A mission played by the autoplay, recorded, replays to the same state hashes; a frame
# changed in the file is named as the first that differs.
set -euo pipefail
game=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir"
# At the interactive frame step (not the autoplay's own), for a few thousand frames.
step=0.016666668
"$game" --headless --data-dir "$dir/data" --autoplay 1 --frame-step $step --record "$dir/run.rep" > "$dir/record.txt"
"$game" --headless --replay "$dir/run.rep" > "$dir/replay.txt"
hashes() { grep -o 'frame [0-9]* hash [0-9a-f]*' "$1"; }
if ! diff <(hashes "$dir/record.txt") <(hashes "$dir/replay.txt"); then
  echo "the replay's hashes differ from the recording's"; exit 1
fi
grep -q "replay: matches the recording" "$dir/replay.txt"
[ "$(hashes "$dir/record.txt" | wc -l)" -ge 2 ] || { echo "too short a run to compare"; exit 1; }

# The seed drives every random choice (traffic, paint, horns, hints): another seed, another
# drive (the end, a fresh world after the delivery, may well be alike).
"$game" --headless --data-dir "$dir/data7" --autoplay 1 --frame-step $step --seed 7 --record "$dir/run7.rep" > "$dir/record7.txt"
if [ "$(grep 'frame 1800 hash' "$dir/record.txt")" = "$(grep 'frame 1800 hash' "$dir/record7.txt")" ]; then
  echo "seeds 1 and 7 drove the same run"; exit 1
fi

# The 100th frame's recorded hash, changed.
awk '/^f / && ++n == 100 { $3 = "0123456789abcdef" } { print }' "$dir/run.rep" > "$dir/tampered.rep"
if "$game" --headless --replay "$dir/tampered.rep" > "$dir/tampered.txt"; then
  echo "a tampered replay passed"; exit 1
fi
grep -q "replay: frame 100 differs from the recording" "$dir/tampered.txt"
echo "replay: recorded and replayed $(grep -c '^f ' "$dir/run.rep") frames alike"

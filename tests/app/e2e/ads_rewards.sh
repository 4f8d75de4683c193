#!/usr/bin/env bash
# The rewarded-video scenario on a fresh data folder, then its analytics log: the skipped
# mission (index 1) is reported once as "DiscardLevel".
set -euo pipefail
game=$1
scenario=$2
dir=$3
rm -rf "$dir"
env -u DISPLAY "$game" --headless --data-dir "$dir" --script "$scenario"
discards=$(grep -c '"event":"DiscardLevel","params":{"level":1}' "$dir/analytics.jsonl" || true)
[ "$discards" = 1 ] || { echo "expected one DiscardLevel for mission 1, found $discards"; exit 1; }
[ "$(grep -c '"event":"DiscardLevel"' "$dir/analytics.jsonl")" = 1 ] || { echo "more than one DiscardLevel"; exit 1; }
echo "ads: one DiscardLevel for the skipped mission"

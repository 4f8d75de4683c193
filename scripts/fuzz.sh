#!/usr/bin/env bash
# Builds the fuzz targets with clang (build-fuzz) and runs each for SECONDS (default 20),
# starting from seed corpora made of the shipped content. Findings stay in
# build-fuzz/findings/<target>/; docs/fuzzing.md says how to run them longer.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
jobs=${JOBS:-$(nproc)}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTRUCK_DEBUG_INFO=lines -DTRUCK_FUZZ=ON -DTRUCK_SANITIZE=ON -DTRUCK_BENCH=OFF >/dev/null
targets=(fuzz_content fuzz_prefs fuzz_scenario fuzz_text_table)
cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"

seed() {  # target -> files its corpus starts from
  case $1 in
    fuzz_content) ls content/scenes/*.json ;;
    fuzz_prefs) ls tests/fuzz/corpus/prefs/* ;;
    fuzz_scenario) ls content/scenarios/*.scn docs/screenshots/*.scn ;;
    fuzz_text_table) ls content/templates/MyGameLocalization.json ;;
  esac
}
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$t findings=build-fuzz/findings/$t
  mkdir -p "$corpus" "$findings"
  seed "$t" | while read -r f; do cp "$f" "$corpus/"; done
  echo "fuzz: $t for $seconds s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/tests/fuzz/$t" -max_total_time="$seconds" -max_len=262144 -timeout=30 \
      -artifact_prefix="$findings/" -print_final_stats=0 "$corpus" 2>"build-fuzz/$t.log" ||
    { tail -n 60 "build-fuzz/$t.log"; echo "fuzz: $t found a fault; the input is in $findings/"; exit 1; }
  grep -E "^#[0-9]+.*(DONE|pulse)" "build-fuzz/$t.log" | tail -n 1 || true
done
echo "fuzz: no faults found"

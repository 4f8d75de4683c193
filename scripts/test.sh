#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal build with
# warnings as errors, once built by clang under AddressSanitizer + UndefinedBehaviorSanitizer
# (the phone toolchain's compiler, so both compilers see every change).
# The builds keep little or no debug info and the sanitizer build shares one library among
# its programs: together they fit in about 1 GB of disk (with full debug info, 10 GB).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
df -h . | tail -n 1 | awk '{print "disk: " $4 " free"}'

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRUCK_WERROR=ON -DTRUCK_DEBUG_INFO=none
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# -O1: the sanitizers' advice, half the test time of -O0; asserts stay on.
cmake -S . -B build-asan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG=-O1 -DCMAKE_CXX_FLAGS_DEBUG=-O1 -DTRUCK_DEBUG_INFO=lines -DTRUCK_SHARED_GAME=ON \
  -DTRUCK_WERROR=ON -DTRUCK_SANITIZE=ON -DTRUCK_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The code that crosses threads (the frame queue, the ad networks and their game side)
# under ThreadSanitizer; only those targets, to keep the run short.
tsan_tests="test_frame_queue test_ads test_game_ads"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRUCK_DEBUG_INFO=lines -DTRUCK_WERROR=ON -DTRUCK_TSAN=ON -DTRUCK_BENCH=OFF
cmake --build build-tsan -j "$jobs" --target $tsan_tests
for t in $tsan_tests; do
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "$(find build-tsan/tests -type f -name "$t" -perm -u+x | head -n 1)"
done

# Each fuzz target for a short while from the shipped content (docs/fuzzing.md).
JOBS=$jobs scripts/fuzz.sh 15
df -h . | tail -n 1 | awk '{print "disk: " $4 " free at the end"}'

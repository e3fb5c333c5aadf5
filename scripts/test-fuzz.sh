#!/usr/bin/env bash
# Builds the libFuzzer target fuzz/model_fuzzer with Debian's clang, the whole
# tree instrumented and under AddressSanitizer and UndefinedBehaviorSanitizer,
# then
#   1. replays every seed and regression fixture once, and
#   2. fuzzes for FUZZ_SECONDS (default 120), starting from those seeds.
# A crash is saved under $build_dir/findings/; make it a regression fixture in
# tests/generator/fixtures/fuzz/ once it is fixed. The corpus grown on earlier
# runs is kept in $build_dir/corpus/ and used again.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
ensure_build_packages
ensure_packages clang libclang-rt-14-dev

build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-120}
seeds=(examples tests/generator/fixtures tests/browser/fixtures)

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DZOP_BUILD_TESTS=OFF -DZOP_BUILD_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers"
cmake --build "$build_dir" -j2 --target model_fuzzer
fuzzer="$build_dir/fuzz/model_fuzzer"
mkdir -p "$build_dir/corpus" "$build_dir/findings"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

passed=0
failed=0
record() {
  if [ "$1" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
}

echo "== Replaying the seeds and regression fixtures"
mapfile -t inputs < <(find "${seeds[@]}" -type f -name '*.json' | sort)
status=0
"$fuzzer" -runs=1 "${inputs[@]}" || status=$?
echo "replayed ${#inputs[@]} inputs"
record "$status"

echo "== Fuzzing for $seconds s"
# The fuzzer's progress goes to a log: its final figures are printed, and on
# a failure the report that ends the log.
log="$build_dir/fuzz.log"
status=0
"$fuzzer" -max_total_time="$seconds" -timeout=10 -dict=fuzz/model.dict -print_final_stats=1 \
  -artifact_prefix="$build_dir/findings/" "$build_dir/corpus" "${seeds[@]}" >"$log" 2>&1 || status=$?
record "$status"
if [ "$status" -eq 0 ]; then
  grep -E '^(Done|stat::)' "$log"
else
  tail -n 80 "$log"
  echo "the input that failed is in $build_dir/findings/ (run $fuzzer FILE to see it again); the whole log is $log"
fi

echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# Builds the Release build with the benchmarks and runs the generation
# benchmark: `zopdrupal generate` beside its floor program. Arguments, if
# any, are the menu sizes in nodes (default 1000 30000 100000).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
ensure_build_packages

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DZOP_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build_dir" -j2 --target generation_bench >/dev/null
"$build_dir/bench/generation_bench" "$@"

#!/usr/bin/env bash
# Builds the Release build with the benchmarks and runs the generation
# benchmark: `zopdrupal generate` beside its floor program. Arguments, if
# any, are the menu sizes in nodes (default 1000 30000 100000).
# Then, where a Drupal codebase is there (see scripts/lib/drupal-site.sh),
# the Drupal module's menu tree beside core's menu block, on a throw-away
# site in $BUILD_DIR/drupal-bench.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
source scripts/lib/drupal-site.sh
ensure_build_packages

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DZOP_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build_dir" -j2 --target generation_bench zopdrupal >/dev/null
"$build_dir/bench/generation_bench" "$@"

drupal_codebase_or_skip "the Drupal menu benchmark" || exit 0
ensure_drupal_packages
echo
echo "The Drupal module's menu tree beside core's menu block (best runs):"
work="$(cd "$build_dir" && pwd)/drupal-bench"
# No server: the benchmark runs in drush; the address only names the site.
make_drupal_site "$work" "http://127.0.0.1"
"$build_dir/zopdrupal" engine --output "$work/engine.js"
"$build_dir/zopdrupal" drupal-module examples/demo.json --engine "$work/engine.js" \
  --output "$ZOP_DRUPAL_ROOT/web/modules/custom/zopdrupal_demo" >/dev/null
drush pm:install -y zopdrupal_demo >/dev/null 2>&1
drush php:script "$PWD/bench/drupal/menu-benchmark.php" zopdrupal_demo

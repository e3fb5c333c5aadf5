#!/usr/bin/env bash
# Builds the shipped runtime library and the Drupal page code and runs the
# page code's tests (Node's test runner); checks the modules that
# `zopdrupal drupal-module` writes with PHP and a YAML parser.
# Environment: BUILD_DIR (default build) holds the built files; ZOPDRUPAL
# (default: build it) generates the demo's scripts for the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh

build_dir="${BUILD_DIR:-build}"
ensure_zopdrupal "$build_dir"
mkdir -p "$build_dir/runtime" "$build_dir/drupal"
export ZOP_RUNTIME_LIBRARY_FILE="${ZOP_RUNTIME_LIBRARY_FILE:-$build_dir/runtime/zopDynMenus.js}"
export ZOP_SITE_SCRIPT_FILE="${ZOP_SITE_SCRIPT_FILE:-$build_dir/drupal/zopDrupalSite.js}"
node runtime/build.js runtime/zopDynMenus.src.js "$ZOP_RUNTIME_LIBRARY_FILE"
node drupal/page/build.js drupal/page/zopDrupalSite.src.js "$ZOP_SITE_SCRIPT_FILE"
[ -x "$ZOPDRUPAL" ] || echo "SKIPPED: the page code's tests on generated scripts (no zopdrupal binary at $ZOPDRUPAL)"

# The modules: their YAML parsed, also by the Drupal codebase's Symfony YAML,
# and their PHP linted (Debian's php-cli and python3-yaml, run by Debian's
# own Python). A failure there is reported at the end, after the page
# code's tests.
ensure_packages php-cli python3-yaml
source scripts/lib/drupal-site.sh
drupal_codebase_parts "$build_dir/drupal-parts" vendor/symfony/yaml vendor/symfony/polyfill-ctype \
  vendor/symfony/deprecation-contracts || echo "SKIPPED: the YAML files read by Symfony YAML: no Drupal codebase"
modules_status=0
/usr/bin/python3 tests/drupal/check-module.py "$ZOPDRUPAL" || modules_status=$?

# Node's runner stays last, so that the script ends with its summary.
node --test tests/drupal/*.test.js
exit "$modules_status"

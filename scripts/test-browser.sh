#!/usr/bin/env bash
# Runs the browser tests (Node's test runner): the runtime library, the
# Drupal page code and the menu engine in real pages under a strict
# Content-Security-Policy, and the page that `zopdrupal preview` writes, with
# the engine's accessibility checked by axe-core, keyboard, touch and width,
# each in Debian's Chromium and Firefox ESR. Both are driven by
# puppeteer-core, which never downloads a browser.
# Installs what it needs: the browsers and a font when they are missing, the npm
# packages from package-lock.json, and an up-to-date build/zopdrupal (CMake).
# The engine is also drawn under the stylesheets of Drupal's Olivero and
# Bootstrap 5 themes, taken from ZOP_DRUPAL_CODEBASE or else from
# ../shared/drupal/drupal-10.2.6.tar.gz (scripts/lib/drupal-site.sh);
# without either that test skips.
# Environment: BUILD_DIR (default build); ZOPDRUPAL (default: build it);
# ZOP_TEST_OUTPUT_DIR (default $BUILD_DIR/browser-tests) receives the pages
# and the screenshots that the tests make.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${BUILD_DIR:-build}"
export ZOP_TEST_OUTPUT_DIR="${ZOP_TEST_OUTPUT_DIR:-$build_dir/browser-tests}"

source scripts/lib/packages.sh
# The pictures need a font; the browsers only recommend one.
ensure_packages chromium firefox-esr fonts-liberation
ensure_zopdrupal "$build_dir"

# The page in Node that the browser is compared with loads the same bytes.
mkdir -p "$ZOP_TEST_OUTPUT_DIR"
export ZOP_RUNTIME_LIBRARY_FILE="$ZOP_TEST_OUTPUT_DIR/zopDynMenus.js"
"$ZOPDRUPAL" runtime --output "$ZOP_RUNTIME_LIBRARY_FILE"

command -v npm >/dev/null || ensure_packages npm
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund

source scripts/lib/drupal-site.sh
mapfile -t theme_paths < <(node -p 'require("./tests/browser/support/theme-css.js").THEME_PATHS.join("\n")')
drupal_codebase_parts "$build_dir/drupal-parts" "${theme_paths[@]}" || true
node --test --test-concurrency=1 tests/browser/*.test.js

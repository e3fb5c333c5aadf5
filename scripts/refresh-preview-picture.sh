#!/usr/bin/env bash
# Refreshes the README's pictures of the demo menu's preview with a site's
# links (`zopdrupal preview examples/demo.json --mode menu --site-menu
# examples/site-menu.html`), taken in Debian's Chromium by
# tests/browser/support/preview-picture.js:
#   docs/preview-demo.png   a group and its subgroup open, 640 x 240;
#   docs/engine-WIDTH.png   the same at widths 360, 768 and 1280: at 360 the
#                           menu collapsed behind its toggle, opened by touch.
# Installs what it needs like scripts/test-browser.sh; BUILD_DIR and
# ZOPDRUPAL as there.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${BUILD_DIR:-build}"

source scripts/lib/packages.sh
# The pictures are taken in Chromium and need a font, which Chromium only
# recommends.
ensure_packages chromium fonts-liberation
ensure_zopdrupal "$build_dir"

command -v npm >/dev/null || ensure_packages npm
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
mkdir -p docs
node tests/browser/support/preview-picture.js docs/preview-demo.png docs
echo "wrote docs/preview-demo.png and docs/engine-360.png, engine-768.png, engine-1280.png"

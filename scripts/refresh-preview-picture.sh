#!/usr/bin/env bash
# Refreshes docs/preview-demo.png, the README's picture of the demo menu's
# preview with a site's links: `zopdrupal preview examples/demo.json --mode
# menu --site-menu examples/site-menu.html` in Debian's Chromium with a group
# and its subgroup open (tests/browser/support/preview-picture.js).
# Installs what it needs like scripts/test-browser.sh; BUILD_DIR and
# ZOPDRUPAL as there.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${BUILD_DIR:-build}"

source scripts/lib/packages.sh
# The picture is taken in Chromium and needs a font, which Chromium only
# recommends.
ensure_packages chromium fonts-liberation
ensure_zopdrupal "$build_dir"

command -v npm >/dev/null || ensure_packages npm
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
mkdir -p docs
node tests/browser/support/preview-picture.js docs/preview-demo.png
echo "wrote docs/preview-demo.png"

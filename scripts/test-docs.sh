#!/usr/bin/env bash
# Checks the documentation: every relative link, picture and #anchor in the
# tree's Markdown files must resolve (scripts/check-links.js), after the
# check's own tests. Needs Node.js only; ends with "links: N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
command -v node >/dev/null || ensure_packages nodejs

node --test tests/docs/*.test.js
exec node scripts/check-links.js

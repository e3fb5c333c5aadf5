#!/usr/bin/env bash
# Runs the real-Drupal tests: the module that `zopdrupal drupal-module`
# writes, on a throw-away Drupal site served on 127.0.0.1, visited in
# Debian's Chromium and Firefox ESR (puppeteer-core).
# The Drupal codebase is ZOP_DRUPAL_CODEBASE (any composer-built Drupal 10
# project: web/, vendor/ with drush), else ../shared/drupal/drupal-10.2.6.tar.gz
# beside the repository; with neither, the suite says so and skips. It works
# on a copy in $BUILD_DIR/drupal-site (default build/drupal-site), made
# anew: a SQLite site on the standard profile with the main menu of
# tests/drupal-site/site-menu.json, served by PHP's built-in server in a
# process group of its own, ended by its id however the tests end.
# Installs what it needs: PHP, the browsers, the npm packages from
# package-lock.json, and an up-to-date build/zopdrupal (CMake).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
source scripts/lib/drupal-site.sh
drupal_codebase_or_skip "the real-Drupal tests" || exit 0

build_dir="${BUILD_DIR:-build}"
ensure_drupal_packages
ensure_packages chromium firefox-esr fonts-liberation
ensure_zopdrupal "$build_dir"
command -v npm >/dev/null || ensure_packages npm
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund

work="$(mkdir -p "$build_dir" && cd "$build_dir" && pwd)/drupal-site"
port="$(node -e 'const s = require("net").createServer().listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); });')"
make_drupal_site "$work" "http://127.0.0.1:$port"
drush php:script "$PWD/tests/drupal-site/make-menu.php"
[ -d "$ZOP_DRUPAL_ROOT/web/themes/contrib/bootstrap5" ] || [ -d "$ZOP_DRUPAL_ROOT/web/themes/bootstrap5" ] ||
  echo "SKIPPED: the real-Drupal tests on Bootstrap 5: the codebase has no bootstrap5 theme"

# Three workers let BigPipe's streamed response and the asset requests run
# side by side. The relative database path is taken from web/.
server_pid=
stop_server() { [ -n "$server_pid" ] && kill -- "-$server_pid" 2>/dev/null; server_pid=; }
trap stop_server EXIT
trap 'exit 130' INT TERM
(cd "$ZOP_DRUPAL_ROOT/web" && PHP_CLI_SERVER_WORKERS=3 exec setsid php -S "127.0.0.1:$port" .ht.router.php) \
  >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 50); do
  php -r 'exit(@file_get_contents($argv[1]) === false ? 1 : 0);' "$ZOP_DRUPAL_URL/user/login" && break
  sleep 0.2
done

node --test --test-concurrency=1 tests/drupal-site/*.test.js

#!/usr/bin/env bash
# Runs the real-Drupal tests: the module that `zopdrupal drupal-module`
# writes, on a throw-away Drupal site served on 127.0.0.1, visited in
# Debian's Chromium and Firefox ESR (puppeteer-core).
# The Drupal codebase is ZOP_DRUPAL_CODEBASE (any composer-built Drupal 10
# project: web/, vendor/ with drush), else ../shared/drupal/drupal-10.2.6.tar.gz
# beside the repository; with neither, the suite says so and skips. It works
# on a copy in $BUILD_DIR/drupal-site (default build/drupal-site), which it
# makes anew: a SQLite site on the standard profile, the main menu of
# tests/drupal-site/site-menu.json, served by PHP's built-in server in a
# process group of its own, ended by its id however the tests end.
# Installs what it needs: PHP, the browsers, the npm packages from
# package-lock.json, and an up-to-date build/zopdrupal (CMake).
set -euo pipefail
cd "$(dirname "$0")/.."

archive=../shared/drupal/drupal-10.2.6.tar.gz
if [ -n "${ZOP_DRUPAL_CODEBASE:-}" ]; then
  [ -d "$ZOP_DRUPAL_CODEBASE/web/core" ] || { echo "ZOP_DRUPAL_CODEBASE: $ZOP_DRUPAL_CODEBASE has no web/core" >&2; exit 2; }
elif [ ! -f "$archive" ]; then
  echo "SKIPPED: the real-Drupal tests: no Drupal codebase (neither ZOP_DRUPAL_CODEBASE nor $archive)"
  exit 0
fi

build_dir="${BUILD_DIR:-build}"
source scripts/lib/packages.sh
ensure_packages php8.2-cli php8.2-sqlite3 php8.2-gd php8.2-xml php8.2-mbstring php8.2-curl php8.2-opcache \
  chromium firefox-esr fonts-liberation
ensure_zopdrupal "$build_dir"
command -v npm >/dev/null || ensure_packages npm
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund

work="$(mkdir -p "$build_dir" && cd "$build_dir" && pwd)/drupal-site"
codebase="$work/codebase"
rm -rf "$work"
mkdir -p "$work"
if [ -n "${ZOP_DRUPAL_CODEBASE:-}" ]; then
  cp -a "$ZOP_DRUPAL_CODEBASE/." "$codebase"
  # The copy's own site, if it had one, is not ours to use.
  rm -rf "$codebase/web/sites/default/settings.php" "$codebase/web/sites/default/files"
else
  mkdir -p "$codebase"
  tar -xzf "$archive" -C "$codebase" --strip-components=1
fi

port="$(node -e 'const s = require("net").createServer().listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); });')"
export ZOP_DRUPAL_ROOT="$codebase"
export ZOP_DRUPAL_URL="http://127.0.0.1:$port"
drush() { php "$codebase/vendor/drush/drush/drush" --root="$codebase/web" --uri="$ZOP_DRUPAL_URL" "$@"; }

echo "Installing a Drupal site in $codebase"
mkdir -p "$codebase/web/sites/default/files"
drush site:install standard -y --db-url=sqlite://sites/default/files/.ht.sqlite \
  --account-name=admin --account-pass=admin >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
chmod u+w "$codebase/web/sites/default" "$codebase/web/sites/default/settings.php"
echo "\$settings['trusted_host_patterns'] = ['^127\\.0\\.0\\.1\$', '^localhost\$'];" >>"$codebase/web/sites/default/settings.php"
# Without internet, administration pages would log a failed fetch.
drush config:set -y system.advisories enabled 0 >/dev/null
drush php:script "$PWD/tests/drupal-site/make-menu.php"

# Three workers let BigPipe's streamed response and the asset requests run
# side by side. The relative database path is taken from web/.
server_pid=
stop_server() { [ -n "$server_pid" ] && kill -- "-$server_pid" 2>/dev/null; server_pid=; }
trap stop_server EXIT
trap 'exit 130' INT TERM
(cd "$codebase/web" && PHP_CLI_SERVER_WORKERS=3 exec setsid php -S "127.0.0.1:$port" .ht.router.php) \
  >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 50); do
  php -r 'exit(@file_get_contents($argv[1]) === false ? 1 : 0);' "$ZOP_DRUPAL_URL/user/login" && break
  sleep 0.2
done

node --test --test-concurrency=1 tests/drupal-site/*.test.js

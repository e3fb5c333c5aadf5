# The Drupal codebase of the tests, and a throw-away Drupal site for the
# real-Drupal tests and benchmark (source this file from the repository's
# folder).
# The codebase is ZOP_DRUPAL_CODEBASE (any composer-built Drupal 10 project:
# web/, vendor/ with drush), else ../shared/drupal/drupal-10.2.6.tar.gz
# beside the repository.
drupal_archive=../shared/drupal/drupal-10.2.6.tar.gz

# drupal_codebase_or_skip WHAT: returns where a codebase is there; prints
# why WHAT is skipped otherwise (and returns 1). A ZOP_DRUPAL_CODEBASE
# without web/core is an error.
drupal_codebase_or_skip() {
  if [ -n "${ZOP_DRUPAL_CODEBASE:-}" ]; then
    [ -d "$ZOP_DRUPAL_CODEBASE/web/core" ] && return 0
    echo "ZOP_DRUPAL_CODEBASE: $ZOP_DRUPAL_CODEBASE has no web/core" >&2
    exit 2
  fi
  [ -f "$drupal_archive" ] && return 0
  echo "SKIPPED: $1: no Drupal codebase (neither ZOP_DRUPAL_CODEBASE nor $drupal_archive)"
  return 1
}

# drupal_codebase_parts FOLDER PATH...: makes ZOP_DRUPAL_CODEBASE name a
# codebase that holds PATH... (files or folders, relative to the codebase):
# the one given, else those parts taken from the archive into FOLDER (where
# they are not there yet). Returns 1, exporting nothing, where there is
# neither.
drupal_codebase_parts() {
  local folder=$1 path
  shift
  [ -n "${ZOP_DRUPAL_CODEBASE:-}" ] && return 0
  [ -f "$drupal_archive" ] || return 1
  local missing=()
  for path in "$@"; do [ -e "$folder/$path" ] || missing+=("drupal-10.2.6/$path"); done
  if [ "${#missing[@]}" -gt 0 ]; then
    mkdir -p "$folder"
    tar -xzf "$drupal_archive" -C "$folder" --strip-components=1 "${missing[@]}" || return 1
  fi
  export ZOP_DRUPAL_CODEBASE
  ZOP_DRUPAL_CODEBASE="$(cd "$folder" && pwd)"
}

ensure_drupal_packages() {
  ensure_packages php8.2-cli php8.2-sqlite3 php8.2-gd php8.2-xml php8.2-mbstring php8.2-curl php8.2-opcache
}

# drush ARGS...: drush on the site that make_drupal_site made.
drush() { php "$ZOP_DRUPAL_ROOT/vendor/drush/drush/drush" --root="$ZOP_DRUPAL_ROOT/web" --uri="$ZOP_DRUPAL_URL" "$@"; }

# make_drupal_site FOLDER URL: a copy of the codebase in FOLDER/codebase
# (made anew) with a SQLite site on the standard profile installed, that
# answers at URL; the administrator is admin, password admin. Sets
# ZOP_DRUPAL_ROOT and ZOP_DRUPAL_URL.
make_drupal_site() {
  local folder=$1
  export ZOP_DRUPAL_ROOT="$folder/codebase" ZOP_DRUPAL_URL=$2
  rm -rf "$folder"
  mkdir -p "$ZOP_DRUPAL_ROOT"
  if [ -n "${ZOP_DRUPAL_CODEBASE:-}" ]; then
    cp -a "$ZOP_DRUPAL_CODEBASE/." "$ZOP_DRUPAL_ROOT"
    # The copy's own site, if it had one, is not ours to use.
    rm -rf "$ZOP_DRUPAL_ROOT/web/sites/default/settings.php" "$ZOP_DRUPAL_ROOT/web/sites/default/files"
  else
    tar -xzf "$drupal_archive" -C "$ZOP_DRUPAL_ROOT" --strip-components=1
  fi
  echo "Installing a Drupal site in $ZOP_DRUPAL_ROOT"
  mkdir -p "$ZOP_DRUPAL_ROOT/web/sites/default/files"
  drush site:install standard -y --db-url=sqlite://sites/default/files/.ht.sqlite \
    --account-name=admin --account-pass=admin >"$folder/install.log" 2>&1 || { cat "$folder/install.log"; return 1; }
  chmod u+w "$ZOP_DRUPAL_ROOT/web/sites/default" "$ZOP_DRUPAL_ROOT/web/sites/default/settings.php"
  echo "\$settings['trusted_host_patterns'] = ['^127\\.0\\.0\\.1\$', '^localhost\$'];" \
    >>"$ZOP_DRUPAL_ROOT/web/sites/default/settings.php"
  # Without internet, administration pages would log a failed fetch.
  drush config:set -y system.advisories enabled 0 >/dev/null
}

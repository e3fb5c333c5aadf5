# ensure_packages PACKAGE...: installs with apt-get the Debian packages that
# are not installed yet (the package lists are updated first, once). Another
# installation in progress is waited for rather than failed on.
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ "${#missing[@]}" -eq 0 ] && return 0
  echo "Installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if [ -z "${ZOP_APT_UPDATED:-}" ]; then
    apt-get -o DPkg::Lock::Timeout=900 update -q
    export ZOP_APT_UPDATED=1
  fi
  apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
}

# What the portable build needs: compiler, CMake, the libraries and Node.js
# (the runtime library is built by a Node script).
ensure_build_packages() {
  ensure_packages g++ cmake make nlohmann-json3-dev libcli11-dev libutfcpp-dev libgtest-dev
  command -v node >/dev/null || ensure_packages nodejs
}

# ensure_zopdrupal BUILD_DIR: a zopdrupal given in ZOPDRUPAL is used as it
# is; otherwise the build's own is brought up to date (it embeds the preview
# engine, the runtime library and the page code) and ZOPDRUPAL names it.
ensure_zopdrupal() {
  local build_dir=$1
  [ -n "${ZOPDRUPAL:-}" ] && return 0
  ensure_build_packages
  [ -f "$build_dir/CMakeCache.txt" ] || cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release
  cmake --build "$build_dir" -j2 --target zopdrupal
  export ZOPDRUPAL="$build_dir/zopdrupal"
}

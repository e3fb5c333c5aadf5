#!/usr/bin/env bash
# Builds the Windows release into dist/:
#   i686/zopDrupal.dll     the add-in for the 32-bit builder
#   x86_64/zopDrupal.dll   the same server for 64-bit programs
#   zopdrupal.exe          the command (i686, runs on 32-bit and 64-bit Windows)
#   zopDrupal-VERSION-setup.exe, made with makensis from installer/zopDrupal.nsi
#   SHA256SUMS             of the four
#
#   scripts/package.sh [--help]
#
# The build is reproducible: SOURCE_DATE_EPOCH (taken from the last commit
# unless set) stands for every time that would go into the files, so two
# runs on the same commit give the same bytes wherever and whenever they
# run. With ZOP_SIGN_PKCS12 naming a PKCS#12 file and ZOP_SIGN_PASSWORD its
# password, the DLLs, the command, the uninstaller and the installer are
# signed (installer/sign.sh), at that same time.
#
# Builds in build/package/. dist/ is replaced only once everything has been
# built.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$repo/scripts/lib/packages.sh"
build_root="$repo/build/package"
dist="$repo/dist"
sign="$repo/installer/sign.sh"

fail() {
  echo "package.sh: $*" >&2
  exit 1
}

install_missing_packages() {
  local packages=(cmake make g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-tools libwine-dev faketime nsis)
  [[ -n "${ZOP_SIGN_PKCS12:-}" ]] && packages+=(osslsigncode)
  ensure_packages "${packages[@]}" </dev/null || fail "package installation failed"
  command -v node >/dev/null || ensure_packages nodejs </dev/null || fail "package installation failed"
}

source_date_epoch() {
  if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
    SOURCE_DATE_EPOCH="$(git -C "$repo" log -1 --format=%ct 2>/dev/null)" ||
      fail "$repo is not a git checkout: set SOURCE_DATE_EPOCH"
  fi
  export SOURCE_DATE_EPOCH
}

# Builds TARGETS... for ARCH in $build_root/ARCH.
build() {
  local arch="$1" log="$build_root/$1.log"
  shift
  local targets=()
  for target in "$@"; do targets+=(--target "$target"); done
  echo "building $arch: $*"
  if ! { cmake -S "$repo" -B "$build_root/$arch" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-mingw-$arch.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DZOP_BUILD_TESTS=OFF && cmake --build "$build_root/$arch" -j2 "${targets[@]}"; } \
      >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    fail "the $arch build failed (see $log)"
  fi
}

# A part of the project's version (MAJOR, MINOR, PATCH, TWEAK), from the
# build's cache.
version_part() {
  sed -n "s/^CMAKE_PROJECT_VERSION_$1:STATIC=//p" "$build_root/i686/CMakeCache.txt"
}

# Copies the built files into DIR, signs them when a certificate is given,
# and gives everything the time SOURCE_DATE_EPOCH (makensis stores the times
# of the files it packs).
stage() {
  local stage="$1"
  mkdir -p "$stage/i686" "$stage/x86_64" "$stage/examples"
  cp "$build_root/i686/component/zopDrupal.dll" "$stage/i686/"
  cp "$build_root/x86_64/component/zopDrupal.dll" "$stage/x86_64/"
  cp "$build_root/i686/zopdrupal.exe" "$stage/"
  cp "$repo/README.md" "$stage/"
  # The README's pages, so that its links work in the install folder too.
  mkdir -p "$stage/docs"
  git -C "$repo" ls-files -z docs | (cd "$repo" && xargs -0 cp -t "$stage/docs")
  cp "$repo/examples/demo.json" "$stage/examples/"
  if [[ -n "${ZOP_SIGN_PKCS12:-}" ]]; then
    for module in i686/zopDrupal.dll x86_64/zopDrupal.dll zopdrupal.exe; do "$sign" "$stage/$module"; done
  fi
  chmod -R u=rwX,go=rX "$stage"
  find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

make_installer() {
  local stage="$1" output="$2" version="$3" file_version="$4"
  local options=(-V2 -INPUTCHARSET UTF8 "-DVERSION=$version" "-DFILE_VERSION=$file_version" "-DSTAGE=$stage"
    "-DOUTFILE=$output")
  [[ -n "${ZOP_SIGN_PKCS12:-}" ]] && options+=("-DSIGN=$sign")
  makensis "${options[@]}" "$repo/installer/zopDrupal.nsi" >"$build_root/makensis.log" 2>&1 || {
    cat "$build_root/makensis.log" >&2
    fail "makensis failed"
  }
}

case "${1:-}" in
  "") ;;
  -h | --help)
    sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "${BASH_SOURCE[0]}"
    exit 0
    ;;
  *)
    echo "usage: scripts/package.sh [--help]" >&2
    exit 2
    ;;
esac

install_missing_packages
source_date_epoch
mkdir -p "$build_root"
build i686 zopDrupal zopdrupal
build x86_64 zopDrupal

# Shown as the About dialog shows it: 1.0.0.3 is 1.0.3.
version="$(version_part MAJOR).$(version_part MINOR).$(version_part TWEAK)"
file_version="$(version_part MAJOR).$(version_part MINOR).$(version_part PATCH).$(version_part TWEAK)"
setup="zopDrupal-$version-setup.exe"

staging="$build_root/dist"
rm -rf "$staging" "$build_root/stage"
stage "$build_root/stage"
mkdir -p "$staging"
cp -p -r "$build_root/stage/i686" "$build_root/stage/x86_64" "$build_root/stage/zopdrupal.exe" "$staging/"
echo "making $setup"
make_installer "$build_root/stage" "$staging/$setup" "$version" "$file_version"
(cd "$staging" && sha256sum "$setup" zopdrupal.exe i686/zopDrupal.dll x86_64/zopDrupal.dll >SHA256SUMS)
touch -d "@$SOURCE_DATE_EPOCH" "$staging/$setup" "$staging/SHA256SUMS"

rm -rf "$dist.old"
[[ -e "$dist" ]] && mv "$dist" "$dist.old"
mv "$staging" "$dist"
rm -rf "$dist.old"
echo "wrote $dist:"
cat "$dist/SHA256SUMS"

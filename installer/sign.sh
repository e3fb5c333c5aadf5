#!/usr/bin/env bash
# Signs a Windows program or DLL in place with Authenticode (osslsigncode):
#   ZOP_SIGN_PKCS12=FILE.p12 ZOP_SIGN_PASSWORD=... SOURCE_DATE_EPOCH=... installer/sign.sh FILE
# The signing time is SOURCE_DATE_EPOCH, so that signing the same bytes with
# the same certificate gives the same signed bytes. scripts/package.sh signs
# the modules with it, and makensis the uninstaller and the installer.
set -euo pipefail

file="$1"
: "${ZOP_SIGN_PKCS12:?names the PKCS#12 file with the certificate and its key}"
: "${ZOP_SIGN_PASSWORD?is the password of the PKCS#12 file (may be empty)}"
: "${SOURCE_DATE_EPOCH:?is the signing time}"

signed="$file.signed"
rm -f "$signed"
trap 'rm -f "$signed" "$signed.log"' EXIT
if ! osslsigncode sign -pkcs12 "$ZOP_SIGN_PKCS12" -readpass <(printf '%s' "$ZOP_SIGN_PASSWORD") \
    -h sha256 -n zopDrupal -time "$SOURCE_DATE_EPOCH" -in "$file" -out "$signed" >"$signed.log" 2>&1; then
  echo "cannot sign $file:" >&2
  cat "$signed.log" >&2
  exit 1
fi
chmod --reference="$file" "$signed"
mv "$signed" "$file"

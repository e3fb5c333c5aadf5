#!/usr/bin/env bash
# The Windows release as a user gets it:
# - scripts/package.sh, run in two fresh clones of HEAD (other folders, a
#   few minutes apart, other time zones), gives the same bytes;
# - signed with a throw-away test certificate authority, every signature
#   verifies, a second signed run gives the same bytes, and removing the
#   signature gives back the unsigned bytes;
# - under Wine, in a fresh 64-bit prefix and in a fresh 32-bit one, the
#   installer installs silently, both registry views resolve the class, the
#   script hosts use it, zopdrupal.exe from the install folder matches the
#   Linux build, installing again upgrades (also over a DLL that a running
#   program holds, which is replaced at the restart), and the uninstaller
#   named in the registry leaves nothing of ours behind.
#
#   tests/component/installer-tests.sh LINUX_ZOPDRUPAL
#
# LINUX_ZOPDRUPAL is the Linux build of the command, to compare with.
# The installer is a 32-bit program: when ZOP_NO_32BIT_REASON is set (this
# kernel cannot run 32-bit programs), the tests under Wine are reported as
# skipped with that reason. Ends with "N passed, N failed".
set -uo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 LINUX_ZOPDRUPAL" >&2
  exit 2
fi
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
linux_zopdrupal="$(realpath "$1")"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

clsid='{AAB431A2-FB6A-4B9C-894B-FF5D5980481C}'
typelib='{E2D648B7-74DD-4ADE-9648-F0259CCB3924}'
interface='{C37E2212-5823-41DA-9017-E60A793EEEF8}'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\zopDrupal'
sign_password='throw-away test password'
modules=(i686/zopDrupal.dll x86_64/zopDrupal.dll zopdrupal.exe)

source "$repo/scripts/lib/tally.sh"
check() {
  local name="$1"
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}

head="$(git -C "$repo" rev-parse HEAD)"
work="$(mktemp -d /tmp/zop-installer.XXXXXX)"
prefixes=()
cleanup() {
  for prefix in "${prefixes[@]}"; do
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null
    WINEPREFIX="$prefix" wineserver -w 2>/dev/null
    rm -rf "$prefix"
  done
  rm -rf "$work"
}
trap cleanup EXIT

## Building, reproducibly and signed

# Clones the commit $head into $work/NAME and runs package.sh there in time zone TZ;
# further arguments are environment settings for package.sh.
package_in_clone() {
  local name="$1" zone="$2" clone="$work/$1" start=$SECONDS
  shift 2
  if [[ ! -d "$clone" ]]; then
    git clone -q --no-checkout "$repo" "$clone" && git -C "$clone" checkout -q --detach "$head"
  fi
  if env TZ="$zone" "$@" "$clone/scripts/package.sh" >"$work/$name.log" 2>&1 </dev/null; then
    echo "package.sh in $name (TZ=$zone): $((SECONDS - start)) s"
  else
    tail -n 30 "$work/$name.log"
    return 1
  fi
}

same_files() {
  local first="$1" second="$2" file
  for file in "${modules[@]}" "$setup" SHA256SUMS; do
    (cd "$first" && cmp "$file" "$second/$file") || return 1
  done
}

sums_match() { (cd "$1" && sha256sum --quiet -c SHA256SUMS); }

# A certificate authority and a code-signing certificate issued by it, both
# valid from 2000 on, so that any commit time is a valid signing time; the
# signer's key and chain in signer.p12.
make_test_ca() {
  local ca="$work/ca"
  mkdir -p "$ca"
  (
    cd "$ca" &&
      faketime '2000-01-01 00:00:00' openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem \
        -days 36500 -subj "/CN=zopDrupal throw-away test CA" \
        -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign &&
      openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr -subj "/CN=zopDrupal test signer" &&
      printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' \
        >signer.ext &&
      faketime '2000-01-01 00:00:00' openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key \
        -CAcreateserial -days 36500 -extfile signer.ext -out signer.pem &&
      openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem -out signer.p12 \
        -passout "pass:$sign_password"
  ) >"$work/ca.log" 2>&1
}

unsigned() { ! osslsigncode extract-signature -in "$1" -out "$work/signature.der" >/dev/null 2>&1; }
signature_verifies() { osslsigncode verify -CAfile "$work/ca/ca.pem" -in "$1" >/dev/null 2>&1; }

unsigned_bytes_of() {
  rm -f "$work/unsigned.tmp"
  osslsigncode remove-signature -in "$1" -out "$work/unsigned.tmp" >/dev/null 2>&1 && cmp -s "$work/unsigned.tmp" "$2"
}

build_and_sign() {
  echo "== scripts/package.sh in two clones, unsigned and signed"
  package_in_clone first UTC || { fail "package.sh in the first clone"; return 1; }
  cp -r "$work/first/dist" "$work/unsigned"
  setup="$(cd "$work/unsigned" && echo zopDrupal-*-setup.exe)"
  check "the installer is named zopDrupal-1.0.3-setup.exe" test "$setup" = zopDrupal-1.0.3-setup.exe
  check "SHA256SUMS matches what is shipped" sums_match "$work/unsigned"
  package_in_clone second Pacific/Auckland || { fail "package.sh in the second clone"; return 1; }
  check "two clones, other folders, times and time zones: the same bytes" same_files "$work/unsigned" "$work/second/dist"

  make_test_ca || { cat "$work/ca.log"; fail "the test certificate authority"; return 1; }
  local signing=(ZOP_SIGN_PKCS12="$work/ca/signer.p12" ZOP_SIGN_PASSWORD="$sign_password")
  package_in_clone first UTC "${signing[@]}" || { fail "signed package.sh in the first clone"; return 1; }
  cp -r "$work/first/dist" "$work/signed"
  package_in_clone second Pacific/Auckland "${signing[@]}" || { fail "signed package.sh in the second clone"; return 1; }
  check "signed in two clones: the same bytes" same_files "$work/signed" "$work/second/dist"
  for file in "${modules[@]}" "$setup"; do
    check "signed: $file verifies against the test CA" signature_verifies "$work/signed/$file"
  done
  for file in "${modules[@]}"; do
    check "signed: $file without its signature is the unsigned file" \
      unsigned_bytes_of "$work/signed/$file" "$work/unsigned/$file"
  done
  check "the unsigned installer carries no signature" unsigned "$work/unsigned/$setup"
}

## Under Wine

run64() { timeout 600 env WINELOADER=/usr/lib/wine/wine64 /usr/lib/wine/wine64 "$@" </dev/null; }
run32() { timeout 600 wine "$@" </dev/null; }

# Runs the installer (or another 32-bit program) and answers its exit status
# as Windows gives it, modulo 256 (the status a Unix process can have).
installer_status() {
  run32 "$@" >/dev/null 2>&1
  echo $?
}

# reg.exe of one registry view (32 or 64) in the current prefix.
reg_in_view() {
  local view="$1"
  shift
  if [[ "$view" == 64 ]]; then
    run64 'C:\windows\system32\reg.exe' "$@" 2>&1 | tr -d '\r'
  else
    run32 "$system32_of_32bit\\reg.exe" "$@" 2>&1 | tr -d '\r'
  fi
  return "${PIPESTATUS[0]}"
}

# The class, by its ProgID, leads to the DLL at WINDOWS_PATH in VIEW.
resolves_to() {
  local view="$1" windows_path="$2"
  reg_in_view "$view" query 'HKCR\zopDrupal.zopDRPL\CLSID' /ve | grep -qF "$clsid" &&
    reg_in_view "$view" query "HKCR\\CLSID\\$clsid\\InprocServer32" /ve | grep -qF "$windows_path"
}

installed_as() {
  cmp -s "$1/zopDrupal.dll" "$2/i686/zopDrupal.dll" &&
    { [[ -z "$dir64" ]] || cmp -s "$dir64/zopDrupal.dll" "$2/x86_64/zopDrupal.dll"; } &&
    cmp -s "$1/zopdrupal.exe" "$2/zopdrupal.exe"
}

# The files in the install folders are those named (32-bit folder first).
installed_files_are() {
  local found
  found="$(cd "$dir32" && find . -type f | sort)"
  [[ -z "$dir64" ]] || found+=$'\n'"$(cd "$dir64" && find . -type f | sort)"
  [[ "$(tr '\n' ' ' <<<"$found")" == "$1" ]] || { echo "installed: $found"; return 1; }
}

uninstall_entry_holds() {
  local entry
  entry="$(reg_in_view 32 query "$uninstall_key")" || return 1
  local expected=("DisplayName    REG_SZ    zopDrupal" "DisplayVersion    REG_SZ    1.0.3"
    "Publisher    REG_SZ    The zopDrupal developers" "EstimatedSize    REG_DWORD    0x"
    "UninstallString    REG_SZ    \"$dir32_windows\\uninstall.exe\""
    "QuietUninstallString    REG_SZ    \"$dir32_windows\\uninstall.exe\" /S")
  for line in "${expected[@]}"; do
    grep -qF "$line" <<<"$entry" || { echo "missing in the uninstall entry: $line"; return 1; }
  done
}

jscript_in() {
  local view="$1" output
  if [[ "$view" == 64 ]]; then
    output="$(run64 'C:\windows\system32\cscript.exe' //nologo "$component_js" win64 2>&1 | tr -d '\r')"
  else
    output="$(run32 "$system32_of_32bit\\cscript.exe" //nologo "$component_js" win32 2>&1 | tr -d '\r')"
  fi
  echo "$output"
  add_summary "$view-bit script host" "$output"
}

pending_renames() {
  reg_in_view 32 query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations
}
rename_pending() { pending_renames | grep -qF "$dir32_windows\\zopDrupal.dll"; }
no_rename_pending() { ! pending_renames | grep -q zopDrupal; }

# Installs again while a 32-bit program holds the object: the held DLL is
# replaced at the restart, and the installer says so with status 3010.
install_over_held_dll() {
  local ready="$work/held-ready" release="$work/held-release" status
  rm -f "$ready" "$release"
  run32 "$hold_object" "Z:${ready//\//\\}" "Z:${release//\//\\}" >/dev/null 2>&1 &
  local holder=$!
  for _ in $(seq 300); do [[ -e "$ready" ]] && break; sleep 0.1; done
  check "$label: a running program holds the DLL" test -e "$ready"
  status="$(installer_status "$work/unsigned/$setup" /S)"
  check "$label: installing over the held DLL exits with 3010, a restart needed (status $status)" \
    test "$status" -eq $((3010 % 256))
  check "$label: the held DLL's replacement waits in PendingFileRenameOperations" rename_pending
  check "$label: until then the held DLL stays as it was" cmp -s "$dir32/zopDrupal.dll" "$work/signed/i686/zopDrupal.dll"
  touch "$release"
  wait "$holder"
  run32 wineboot -r >/dev/null 2>&1
  wineserver -w
  check "$label: after the restart the new files are in place" installed_as "$dir32" "$work/unsigned"
  check "$label: after the restart no rename is pending" no_rename_pending
}

uninstall_through_registry() {
  local command program
  command="$(reg_in_view 32 query "$uninstall_key" /v UninstallString | sed -n 's/.*REG_SZ    //p')"
  program="$(sed -n 's/^"\(.*\)"$/\1/p' <<<"$command")"
  check "$label: the UninstallString names a program ($command)" test -n "$program"
  run32 "$program" /S >/dev/null 2>&1
  # The uninstaller runs on from a copy of itself in the temporary folder.
  wineserver -w
}

nothing_left() {
  local view key
  [[ ! -e "$dir32" ]] || { echo "left: $dir32"; return 1; }
  [[ -z "$dir64" || ! -e "$dir64" ]] || { echo "left: $dir64"; return 1; }
  for view in "${views[@]}"; do
    for key in 'HKCR\zopDrupal.zopDRPL' "HKCR\\CLSID\\$clsid" "HKCR\\TypeLib\\$typelib" \
      "HKCR\\Interface\\$interface" "$uninstall_key"; do
      if reg_in_view "$view" query "$key" >/dev/null; then
        echo "left in the $view-bit view: $key"
        return 1
      fi
    done
  done
}

# All of it in a fresh prefix of the given kind (win64 or win32).
test_in_prefix() {
  local kind="$1" status
  label="$kind prefix"
  WINEPREFIX="$(mktemp -d /tmp/zop-installer-wine.XXXXXX)"
  export WINEPREFIX
  prefixes+=("$WINEPREFIX")
  echo "== $label: $WINEPREFIX"
  if [[ "$kind" == win64 ]]; then
    WINEARCH=win64 run64 wineboot -i >/dev/null 2>&1
    dir32_windows='C:\Program Files (x86)\zopDrupal'
    dir32="$WINEPREFIX/drive_c/Program Files (x86)/zopDrupal"
    dir64="$WINEPREFIX/drive_c/Program Files/zopDrupal"
    system32_of_32bit='C:\windows\syswow64'
    views=(32 64)
  else
    WINEARCH=win32 run32 wineboot -i >/dev/null 2>&1
    dir32_windows='C:\Program Files\zopDrupal'
    dir32="$WINEPREFIX/drive_c/Program Files/zopDrupal"
    dir64=""
    system32_of_32bit='C:\windows\system32'
    views=(32)
  fi

  status="$(installer_status "$work/unsigned/$setup" /S)"
  check "$label: silent installation (status $status)" test "$status" -eq 0
  local expected
  expected="$({ printf '%s\n' ./README.md ./examples/demo.json ./uninstall.exe ./zopDrupal.dll ./zopdrupal.exe
    git -C "$repo" ls-files docs | sed 's|^|./|'; } | sort | tr '\n' ' ')"
  [[ -n "$dir64" ]] && expected+="./zopDrupal.dll "
  check "$label: the files in their folders" installed_files_are "$expected"
  check "$label: the files are those built" installed_as "$dir32" "$work/unsigned"
  check "$label: the Add/Remove Programs entry" uninstall_entry_holds
  check "$label: the 32-bit view resolves zopDrupal.zopDRPL to the 32-bit DLL" \
    resolves_to 32 "$dir32_windows\\zopDrupal.dll"
  if [[ -n "$dir64" ]]; then
    check "$label: the 64-bit view resolves zopDrupal.zopDRPL to the 64-bit DLL" \
      resolves_to 64 'C:\Program Files\zopDrupal\zopDrupal.dll'
  fi
  for view in "${views[@]}"; do
    echo "== $label: the $view-bit script host"
    jscript_in "$view"
  done
  echo "== $label: zopdrupal.exe from the install folder and the Linux zopdrupal"
  local output
  output="$(WINE=wine "$repo/tests/component/command-parity.sh" "$linux_zopdrupal" "$dir32/zopdrupal.exe")"
  echo "$output"
  add_summary "$label: command parity" "$output"

  status="$(installer_status "$work/signed/$setup" /S)"
  check "$label: installing again, signed, upgrades (status $status)" test "$status" -eq 0
  check "$label: the upgrade replaced the files" installed_as "$dir32" "$work/signed"
  check "$label: the installed uninstaller's signature verifies" signature_verifies "$dir32/uninstall.exe"
  check "$label: still one Add/Remove Programs entry" uninstall_entry_holds
  install_over_held_dll

  uninstall_through_registry
  check "$label: uninstalled, no file and no registry key of ours left" nothing_left
  wineserver -k 2>/dev/null
}

build_hold_object() {
  hold_object="$work/hold_object.exe"
  i686-w64-mingw32-gcc -municode -O2 -Wall -o "$hold_object" "$repo/tests/component/hold_object.c" -lole32 -luuid
}

start=$SECONDS
component_js="Z:$(realpath "$repo/tests/component/component.js" | tr / '\\')"
if build_and_sign; then
  if [[ -n "${ZOP_NO_32BIT_REASON:-}" ]]; then
    echo "SKIPPED the installer under Wine (it is a 32-bit program): $ZOP_NO_32BIT_REASON"
  elif build_hold_object; then
    test_in_prefix win64
    test_in_prefix win32
  else
    fail "building the holding client"
  fi
fi
echo "installer tests: $((SECONDS - start)) s"
[[ -n "${ZOP_NO_32BIT_REASON:-}" ]] && echo "SKIPPED the installer under Wine: $ZOP_NO_32BIT_REASON"
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]

#!/usr/bin/env bash
# Builds zopDrupal.dll for i686 and x86_64 with mingw-w64 and tests it under
# Wine in a fresh prefix made with both architectures, on a virtual display
# (Xvfb): the files of both builds (exports, imports, resources, type
# library), then, for each build in processes of its own architecture,
# registration, the class driven by the C++ test client (through IDispatch
# and through its vtable) and by a JScript file in the script host, its About
# dialog used with keyboard and mouse, and unregistration. The i686 build,
# the one users install, runs in 32-bit processes; where this machine's
# kernel cannot execute 32-bit programs, that run is skipped (and said so),
# and only its files are checked. The About dialog's picture is saved as
# $build_root/about-dialog.png. In 32-bit processes too: the i686 build of
# the command, zopdrupal.exe, compared with the Linux build on the same cases
# byte for byte (tests/component/command-parity.sh), and the platform
# layer's test (tests/platform/). Last, the release
# (tests/component/installer-tests.sh): scripts/package.sh reproducible and
# signed, and the installer in fresh 64-bit and 32-bit prefixes.
#
#   scripts/test-component.sh        (ZOP_COMPONENT_BUILD_DIR overrides build/component)
#
# Ends with the line "N passed, N failed" and a non-zero status on any failure.
set -uo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$repo/scripts/lib/packages.sh"
build_root="${ZOP_COMPONENT_BUILD_DIR:-$repo/build/component}"
allowed_imports="advapi32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll shell32.dll user32.dll version.dll"

source "$repo/scripts/lib/tally.sh"

# fonts-wine gives the dialogs their fonts, xvfb the display, netpbm the
# conversion of the picture to PNG; the installer tests sign with
# osslsigncode, with a certificate that openssl makes (package.sh installs
# what it needs itself).
install_missing_packages() {
  ensure_packages cmake make g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-tools libwine-dev wine64 wine \
    fonts-wine xvfb netpbm osslsigncode openssl faketime </dev/null || { echo "package installation failed"; exit 1; }
  command -v node >/dev/null || ensure_packages nodejs </dev/null || { echo "package installation failed"; exit 1; }
}

# Wine's 32-bit loader, from the i386 architecture. Once it is installed,
# /usr/bin/wine starts it.
install_wine32() {
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
    unset ZOP_APT_UPDATED  # the package lists must be read again, with i386
  fi
  ensure_packages wine32:i386 </dev/null || { echo "package installation failed"; exit 1; }
}

# Whether this kernel executes 32-bit x86 programs: a 93-byte program of
# that kind, which only exits with status 42, is run.
kernel_runs_32bit_programs() {
  local probe="$build_root/i386-probe" bytes
  bytes='\x7fELF\x01\x01\x01\0\0\0\0\0\0\0\0\0'                   # 32-bit, little-endian
  bytes+='\x02\0\x03\0\x01\0\0\0\x54\x80\x04\x08\x34\0\0\0'       # executable, i386, entry, header
  bytes+='\0\0\0\0\0\0\0\0\x34\0\x20\0\x01\0\0\0\0\0\0\0'         # one program header
  bytes+='\x01\0\0\0\0\0\0\0\0\x80\x04\x08\0\x80\x04\x08'         # load the file at 0x8048000
  bytes+='\x5d\0\0\0\x5d\0\0\0\x05\0\0\0\0\x10\0\0'             # 93 bytes, readable, executable
  bytes+='\x31\xc0\x40\x31\xdb\xb3\x2a\xcd\x80'                     # exit(42)
  printf "$bytes" >"$probe"
  chmod +x "$probe"
  "$probe" 2>/dev/null
  [[ $? -eq 42 ]]
}

build() {
  local arch="$1" targets=(zopDrupal zop_component_client)
  # zopdrupal.exe is shipped from the i686 build only.
  [[ "$arch" == i686 ]] && targets+=(zopdrupal platform_files_test)
  cmake -S "$repo" -B "$build_root/$arch" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DZOP_BUILD_TESTS=ON >"$build_root/$arch.configure.log" 2>&1 &&
    cmake --build "$build_root/$arch" -j2 --target "${targets[@]}" >"$build_root/$arch.build.log" 2>&1
}

# Exports by name with ordinals 1 to 4, nothing else.
check_exports() {
  local arch="$1" dll="$2" exports
  exports="$("$arch-w64-mingw32-objdump" -p "$dll" | awk '
    /^Export Address Table -- Ordinal Base/ { base = $NF }
    /^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
    names && /^\t\[/ { gsub(/[][]/, " "); print $1 + base, $2; next }
    names { names = 0 }')"
  local expected=$'1 DllCanUnloadNow\n2 DllGetClassObject\n3 DllRegisterServer\n4 DllUnregisterServer'
  if [[ "$exports" == "$expected" ]]; then pass "$arch: exports and ordinals"; else fail "$arch: exports are: $exports"; fi
}

check_imports() {
  local arch="$1" dll="$2" foreign=""
  for name in $("$arch-w64-mingw32-objdump" -p "$dll" | awk '/DLL Name:/ { print tolower($3) }'); do
    [[ " $allowed_imports " == *" $name "* ]] || foreign+=" $name"
  done
  if [[ -z "$foreign" ]]; then pass "$arch: ${dll##*/} imports only system DLLs"; else fail "$arch: ${dll##*/} imports$foreign"; fi
}

# Runs a Windows program in a process of the build's architecture: 64-bit
# programs with Wine's 64-bit loader, 32-bit ones with /usr/bin/wine.
run_as() {
  local arch="$1"
  shift
  if [[ "$arch" == x86_64 ]]; then
    timeout 600 env WINELOADER=/usr/lib/wine/wine64 /usr/lib/wine/wine64 "$@"
  else
    timeout 600 wine "$@"
  fi
}

# Where the build's own system programs (regsvr32, cscript) are.
system_directory() {
  if [[ "$1" == x86_64 ]]; then echo 'C:\windows\system32'; else echo 'C:\windows\syswow64'; fi
}

# The Windows path of a file, through Wine's drive Z:, which is the root.
windows_path() {
  local path
  path="$(realpath -m "$1")"
  echo "Z:${path//\//\\}"
}

dll_of() { echo "$build_root/$1/component/zopDrupal.dll"; }
machine_of() { if [[ "$1" == x86_64 ]]; then echo win64; else echo win32; fi; }

# The output of the test client of one architecture, run in one mode
# against the DLL of the other (or the same) build.
client_output() {
  local client_arch="$1" arch="$2" mode="$3"
  run_as "$client_arch" "$build_root/$client_arch/tests/component/zop_component_client.exe" "$mode" \
    "$(windows_path "$(dll_of "$arch")")" "$(windows_path "$build_root/$arch/runtime/zopDynMenus.js")" \
    "$(machine_of "$arch")" </dev/null 2>&1 | tr -d '\r'
}

# Runs the test client of the build's architecture in one mode against the
# build's DLL.
client_run() {
  local arch="$1" mode="$2" name="$3" output
  echo "== $arch: $name"
  output="$(client_output "$arch" "$arch" "$mode")"
  echo "$output"
  add_summary "$arch $mode" "$output"
}

regsvr32() {
  local arch="$1" what="$2"
  shift 2
  if run_as "$arch" "$(system_directory "$arch")\\regsvr32.exe" /s "$@" "$(windows_path "$(dll_of "$arch")")" \
    </dev/null >/dev/null 2>&1; then
    pass "$arch: regsvr32 $what"
  else
    fail "$arch: regsvr32 $what"
  fi
}

jscript_run() {
  local arch="$1" output
  echo "== $arch: the class from JScript ($(system_directory "$arch")\\cscript.exe)"
  output="$(run_as "$arch" "$(system_directory "$arch")\\cscript.exe" //nologo \
    "$(windows_path "$repo/tests/component/component.js")" "$(machine_of "$arch")" </dev/null 2>&1 | tr -d '\r')"
  echo "$output"
  add_summary "$arch JScript test" "$output"
}

cleanup() {
  if [[ -n "${WINEPREFIX:-}" && -d "$WINEPREFIX" ]]; then
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    rm -rf "$WINEPREFIX" "$WINEPREFIX.display"
  fi
  [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null
}

# A virtual display of our own, on the first free display number.
start_display() {
  local number_file="$WINEPREFIX.display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s "$number_file" ]] && break
    sleep 0.1
  done
  DISPLAY=":$(cat "$number_file")"
  export DISPLAY
}

# Prepares the prefix for the dialog tests: Wine's own fonts, which this
# build of Wine does not find by itself; window frames drawn by Wine, as
# there is no window manager; and, as the browser, a recorder that writes each
# address it is asked to open into $WINEPREFIX/opened-urls.
prepare_desktop() {
  ln -s /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  run_as x86_64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
  install -m 755 "$repo/tests/component/record-url.sh" "$WINEPREFIX/record-url"
  : >"$WINEPREFIX/opened-urls"
  run_as x86_64 reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d "$WINEPREFIX/record-url" /f \
    </dev/null >/dev/null 2>&1
}

# Everything the class does for a registered build, in its own processes.
test_registered_build() {
  local arch="$1"
  client_run "$arch" server "the class through IDispatch"
  client_run "$arch" vtable "the class through its vtable"
  rm -f "$build_root/about-dialog-$arch.bmp"
  ZOP_OPENED_URLS="$(windows_path "$WINEPREFIX/opened-urls")" \
    ZOP_ABOUT_SCREENSHOT="$(windows_path "$build_root/about-dialog-$arch.bmp")" \
    client_run "$arch" about "the About dialog"
  jscript_run "$arch"
}

unregister_in_order() {
  local first="$1" second="$2"
  regsvr32 "$first" unregisters /u
  client_run "$first" unregistered "registry after unregistration"
  client_run "$second" registered "registry with only the $second build left"
  regsvr32 "$second" unregisters /u
  client_run "$second" unregistered "registry after unregistration"
  client_run "$second" clean "registry with both builds unregistered"
}

start_time=$SECONDS
install_missing_packages
mkdir -p "$build_root"
builds_run=(x86_64)
i686_skipped=""
if kernel_runs_32bit_programs; then
  install_wine32
  builds_run+=(i686)
else
  i686_skipped="SKIPPED i686 run: this kernel cannot execute 32-bit programs"
  echo "$i686_skipped"
fi

for arch in i686 x86_64; do
  echo "== building $arch"
  if build "$arch"; then
    pass "$arch: build"
  else
    fail "$arch: build (see $build_root/$arch.build.log)"
    tail -n 30 "$build_root/$arch.configure.log" "$build_root/$arch.build.log"
    echo "$passed passed, $failed failed"
    exit 1
  fi
done

echo "== building the Linux command, to compare zopdrupal.exe with"
if BUILD_DIR="$build_root/linux" "$repo/scripts/build.sh" zopdrupal >"$build_root/linux.build.log" 2>&1; then
  pass "linux: build of zopdrupal"
else
  fail "linux: build of zopdrupal (see $build_root/linux.build.log)"
fi

for arch in i686 x86_64; do
  check_exports "$arch" "$(dll_of "$arch")"
  check_imports "$arch" "$(dll_of "$arch")"
done
check_imports i686 "$build_root/i686/zopdrupal.exe"

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX="$(mktemp -d /tmp/zop-wine.XXXXXX)"
export WINEPREFIX
trap cleanup EXIT
start_display
echo "== creating the Wine prefix $WINEPREFIX (64-bit and 32-bit) on display $DISPLAY"
WINEARCH=win64 run_as x86_64 wineboot -i </dev/null >/dev/null 2>&1
prepare_desktop

# The files of both builds, loaded as data by the 64-bit client.
for arch in i686 x86_64; do
  echo "== $arch module file"
  output="$(client_output x86_64 "$arch" module)"
  echo "$output"
  add_summary "$arch module file" "$output"
done

# zopdrupal.exe against the Linux build, case by case, and the platform
# layer's own test, in 32-bit processes.
if [[ -z "$i686_skipped" ]]; then
  echo "== zopdrupal.exe and the Linux zopdrupal on the same cases"
  output="$("$repo/tests/component/command-parity.sh" "$build_root/linux/zopdrupal" "$build_root/i686/zopdrupal.exe")"
  echo "$output"
  add_summary "command parity" "$output"
  echo "== the platform layer's test, i686"
  output="$(cd "$build_root/i686/tests/platform" &&
    LC_ALL=C.UTF-8 run_as i686 ./platform_files_test.exe </dev/null 2>&1 | tr -d '\r')"
  echo "$output"
  add_summary "i686 platform layer" "$output"
else
  echo "SKIPPED zopdrupal.exe against the Linux build and the i686 platform layer's test:" \
    "this kernel cannot execute 32-bit programs"
fi

# Both builds registered side by side, each in its own registry view.
for arch in "${builds_run[@]}"; do regsvr32 "$arch" registers; done
for arch in "${builds_run[@]}"; do client_run "$arch" registered "registry after registration"; done
for arch in "${builds_run[@]}"; do test_registered_build "$arch"; done
if bmptopnm "$build_root/about-dialog-x86_64.bmp" 2>/dev/null | pnmtopng >"$build_root/about-dialog.png" 2>/dev/null; then
  echo "wrote $build_root/about-dialog.png"
fi

# Unregistering either build leaves the other one working; then nothing is
# left of either, in either registry view.
if [[ -z "$i686_skipped" ]]; then
  unregister_in_order i686 x86_64
  for arch in "${builds_run[@]}"; do regsvr32 "$arch" "registers again"; done
  unregister_in_order x86_64 i686
else
  regsvr32 x86_64 unregisters /u
  client_run x86_64 unregistered "registry after unregistration"
  client_run x86_64 clean "registry with the build unregistered"
fi

# The release: scripts/package.sh twice, reproducible and signed, and the
# installer in fresh prefixes.
echo "== the installer"
output="$(ZOP_NO_32BIT_REASON="${i686_skipped:+this kernel cannot execute 32-bit programs}" \
  "$repo/tests/component/installer-tests.sh" "$build_root/linux/zopdrupal")"
echo "$output"
add_summary "installer tests" "$output"

echo
if [[ -z "$i686_skipped" ]]; then
  echo "builds run: x86_64 in 64-bit processes, i686 in 32-bit processes"
else
  echo "builds run: x86_64 in 64-bit processes only"
  echo "$i686_skipped; only the i686 files were checked"
fi
echo "time: $((SECONDS - start_time)) s"
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]

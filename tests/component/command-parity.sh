#!/usr/bin/env bash
# Runs the Linux build of zopdrupal and the Windows build under Wine on the
# same cases, each in a folder of its own with the same files, and compares
# what they give: exit status, standard output, standard error and every
# file in the folder afterwards, byte for byte.
#
#   tests/component/command-parity.sh LINUX_ZOPDRUPAL WINDOWS_ZOPDRUPAL_EXE
#
# WINE names the loader that runs the Windows build (default: wine); the Wine
# prefix is the caller's (WINEPREFIX). Prints "ok - CASE" or
# "FAILED - CASE" with the differences, and ends with "N passed, N failed".
set -uo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 LINUX_ZOPDRUPAL WINDOWS_ZOPDRUPAL_EXE" >&2
  exit 2
fi
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
linux_command="$(realpath "$1")"
windows_command="$(realpath "$2")"
wine_loader="${WINE:-wine}"
# Wine converts file names and arguments with the locale's character set.
export LC_ALL=C.UTF-8

source "$repo/scripts/lib/tally.sh"

work="$(mktemp -d /tmp/zop-parity.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# The files every case starts from: the models, an output file to be
# replaced, a symbolic and a hard link to it, a folder and a link to it, and
# models with a non-ASCII name and with a Ctrl-Z (which ends a file read in
# text mode on Windows).
make_seed() {
  local seed="$work/seed"
  mkdir -p "$seed/sub" "$seed/folder.json"
  cp "$repo"/tests/generator/fixtures/*.json "$repo/examples/demo.json" "$seed/"
  cp "$repo"/tests/generator/fixtures/fuzz/*.json "$seed/"
  cp "$repo/examples/demo.json" "$seed/menü-Ωμέγα.json"
  printf 'an existing file\r\n' >"$seed/existing.js"
  ln -s existing.js "$seed/link.js"
  ln "$seed/existing.js" "$seed/hard-link.js"
  ln -s sub "$seed/linked-sub"
  # The Ctrl-Z stands inside the menu name, where JSON allows no control
  # character: read whole, the model is refused with a message that names the
  # Ctrl-Z and its place; cut short there, it would be refused otherwise.
  sed '0,/"menuName": *"[^"]*"/s//"menuName": "Site\x1amenu"/' "$repo/examples/demo.json" >"$seed/ctrl-z.json"
  grep -q $'\x1a' "$seed/ctrl-z.json" || { echo "cannot make the Ctrl-Z model"; exit 1; }
  # What the Drupal commands take: a site's menu block, a menu engine, a
  # script as the builder writes it, and a folder holding another module.
  cp "$repo/examples/site-menu.html" "$seed/"
  printf '/* menu engine */\r\nvar zopEngine = 1;\r\n' >"$seed/engine.js"
  "$linux_command" generate "$repo/examples/demo.json" --mode menu --output "$seed/builder.js"
  mkdir -p "$seed/other-module"
  printf 'name: Other\n' >"$seed/other-module/other.info.yml"
  # Module folders: an earlier version of the module, one with a link at its
  # README and one with its js folder linked, and one that a killed write
  # left half-way (README.md moved in, the .module not yet).
  "$linux_command" drupal-module "$repo/examples/demo.json" --mode template --engine "$seed/engine.js" \
    --output "$seed/earlier-module" >/dev/null
  cp -a "$seed/earlier-module" "$seed/linked-readme"
  ln -sf ../existing.js "$seed/linked-readme/README.md"
  cp -a "$seed/earlier-module" "$seed/linked-js"
  mv "$seed/linked-js/js" "$seed/linked-js/scripts"
  ln -s scripts "$seed/linked-js/js"
  cp -a "$seed/earlier-module" "$seed/killed-module"
  mkdir "$seed/killed-module/.zopdrupal-staging"
  printf 'replace README.md\nreplace zopdrupal_demo.module\n' >"$seed/killed-module/.zopdrupal-staging/journal"
  mv "$seed/killed-module/README.md" "$seed/killed-module/.zopdrupal-staging/0.old"
  printf 'new readme' >"$seed/killed-module/README.md"
  printf 'new module' >"$seed/killed-module/.zopdrupal-staging/1.new"
}

# One line per case: its name, "|", the arguments (words split on spaces).
# In the arguments, @NULL@ stands for the null device (/dev/null, NUL), and
# a last word "<FILE" gives FILE as standard input.
cases=(
  "--help|--help"
  "--version|--version"
  "generate --help|generate --help"
  "no command|"
  "unknown option|generate demo.json --colour"
  "mode out of range|generate demo.json --mode 256"
  "about|about"
  "about with a build number|about --build-no 1234"
  "runtime to standard output|runtime"
  "runtime to a file|runtime --output runtime.js"
  "preview of the demo|preview demo.json --output demo.html"
  "preview in template mode|preview demo.json --mode template --output demo.html"
  "preview without --output|preview demo.json"
  "model from standard input|generate - <demo.json"
  "preview from standard input|preview - --output page.html <demo.json"
  "full item number given|generate demo.json --full-item-no 3"
  "style IDs to a file|generate demo.json --output out.js --style-ids ids.json"
  "style IDs to standard output|generate demo.json --mode complete --output out.js --style-ids -"
  "non-ASCII model and output names|generate menü-Ωμέγα.json --output ausgabe-été.js --style-ids 標識.json"
  "non-ASCII name of a missing model|generate ünbekannt.json"
  "output to the null device|generate demo.json --output @NULL@"
  "style IDs to the null device|generate demo.json --output out.js --style-ids @NULL@"
  "existing output file replaced|generate demo.json --output existing.js"
  "output through a symbolic link|generate demo.json --output link.js"
  "output through a linked folder|runtime --output linked-sub/runtime.js"
  "output in a subfolder|runtime --output sub/runtime.js"
  "output into a missing folder|runtime --output missing/runtime.js"
  "output onto a folder|runtime --output sub"
  "output beneath a file|runtime --output existing.js/runtime.js"
  "same output file spelt twice|generate demo.json --output out.js --style-ids ./sub/../out.js"
  "same existing file spelt twice|generate demo.json --output existing.js --style-ids sub/../existing.js"
  "same file through a symbolic link|generate demo.json --output link.js --style-ids existing.js"
  "same file through a hard link|generate demo.json --output hard-link.js --style-ids existing.js"
  "same new file through a linked folder|generate demo.json --output sub/new.js --style-ids linked-sub/new.js"
  "same null device twice|generate demo.json --output @NULL@ --style-ids @NULL@"
  "style IDs and script on standard output|generate demo.json --style-ids -"
  "missing model|generate absent.json"
  "missing model named from the root|generate /zop-parity-absent.json"
  "folder as model|generate folder.json"
  "model beneath a file|generate existing.js/demo.json"
  "model with a Ctrl-Z|generate ctrl-z.json"
  "model with a Ctrl-Z from standard input|generate - <ctrl-z.json"
  "site script|site-script"
  "site script to a file|site-script --output site.js"
  "preview with a site's menu|preview demo.json --mode menu --site-menu site-menu.html --output p.html"
  "preview of a builder's script|preview --script builder.js --site-menu site-menu.html --output p.html"
  "Drupal module|drupal-module demo.json --engine engine.js --output module --menu-block #block-main-menu"
  "Drupal module from a builder's script|drupal-module --script builder.js --engine engine.js --output module"
  "Drupal module into a folder with other files|drupal-module demo.json --engine engine.js --output sub"
  "Drupal module into nested new folders|drupal-module demo.json --engine engine.js --output new/nested/module"
  "Drupal module with non-ASCII names|drupal-module menü-Ωμέγα.json --engine engine.js --output módulo-é"
  "Drupal module over another module|drupal-module demo.json --engine engine.js --output other-module"
  "Drupal module onto a file|drupal-module demo.json --engine engine.js --output existing.js"
  "Drupal module with a missing engine|drupal-module demo.json --engine absent.js --output module"
  "Drupal module over its earlier version|drupal-module demo.json --mode menu --engine engine.js --output earlier-module"
  "Drupal module with a link at its README|drupal-module demo.json --engine engine.js --output linked-readme"
  "Drupal module with its js folder linked|drupal-module demo.json --engine engine.js --output linked-js"
  "Drupal module recovering a killed write|drupal-module demo.json --engine absent.js --output killed-module"
  "Drupal module after a killed write|drupal-module demo.json --mode menu --engine engine.js --output killed-module"
  "Drupal module with standard input twice|drupal-module - --engine - --output module <demo.json"
  "preview with standard input twice|preview - --site-menu - --output p.html <demo.json"
)
for model in demo.json tests/generator/fixtures/*.json; do
  model="${model##*/}"
  for mode in "" template menu complete 0 1 2 7 255; do
    cases+=("generate $model ${mode:-in its own mode}|generate $model ${mode:+--mode $mode}")
  done
  cases+=("generate $model with style IDs|generate $model --style-ids ids.json --output out.js")
done
for model in "$repo"/tests/generator/fixtures/fuzz/*.json; do
  model="${model##*/}"
  cases+=("hostile $model|generate $model --style-ids ids.json" "hostile $model preview|preview $model --output p.html")
done

# Runs one case with one build in FOLDER, keeping status, output and error
# beside it.
run_case() {
  local build="$1" folder="$2" null_device="$3" arguments="$4"
  local words=() word input=/dev/null
  read -ra words <<<"${arguments//@NULL@/$null_device}"
  if [[ ${#words[@]} -gt 0 && "${words[-1]}" == "<"* ]]; then
    input="$folder/${words[-1]#<}"
    unset 'words[-1]'
  fi
  (
    cd "$folder" || exit 1
    if [[ "$build" == linux ]]; then
      timeout 120 "$linux_command" "${words[@]}"
    else
      timeout 120 "$wine_loader" "$windows_command" "${words[@]}"
    fi
  ) <"$input" >"$folder.out" 2>"$folder.err"
  echo "$?" >"$folder.status"
  # The two null devices differ in name only.
  [[ "$arguments" == *@NULL@* ]] && sed -i "s|$null_device|@NULL@|g" "$folder.out" "$folder.err"
}

# Everything a case left in its folder: each entry with its type, a link's
# target and a file's checksum.
folder_contents() {
  (cd "$1" && find . -mindepth 1 -printf '%y %p %l\n' | sort | while read -r type path target; do
    if [[ "$type" == f ]]; then echo "$type $path $(sha256sum <"$path" | cut -c1-64)"; else echo "$type $path $target"; fi
  done)
}

compare_case() {
  local name="$1" arguments="$2" differences=""
  local linux="$work/linux" windows="$work/windows"
  rm -rf "$linux" "$windows"
  cp -a "$work/seed" "$linux"
  cp -a "$work/seed" "$windows"
  run_case linux "$linux" /dev/null "$arguments"
  run_case windows "$windows" NUL "$arguments"
  for part in status out err; do
    cmp -s "$linux.$part" "$windows.$part" ||
      differences+=$'\n'"  $part differs:"$'\n'"$(diff <(cat -v "$linux.$part") <(cat -v "$windows.$part") | head -n 8)"
  done
  local files
  files="$(diff <(folder_contents "$linux") <(folder_contents "$windows"))" ||
    differences+=$'\n'"  files differ:"$'\n'"$files"
  if [[ -z "$differences" ]]; then pass "$name"; else fail "$name$differences"; fi
}

make_seed
for entry in "${cases[@]}"; do compare_case "${entry%%|*}" "${entry#*|}"; done
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]

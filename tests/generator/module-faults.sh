#!/usr/bin/env bash
# `zopdrupal drupal-module` under faults, injected from outside with strace
# at each system call of a kind in turn: an error (a full disk on each
# write, a failing flush, rename, folder creation or removal), SIGINT or
# SIGTERM, and SIGKILL. Each starts from a fresh folder, from a folder that
# holds an earlier version of the module with the user's own files, and from
# a folder with the user's files only. Afterwards the folder must hold what
# it held before or the whole new module, with the user's files, and no
# staging folder of ours; after a SIGKILL, once the next run (one that then
# fails on its input) has recovered it. Then links, FIFOs and other files
# that are not ours at each of the module's names.
#
#   tests/generator/module-faults.sh ZOPDRUPAL
#
# Prints "ok - CASE" or "FAILED - CASE" and ends with "N passed, N failed".
set -uo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 ZOPDRUPAL" >&2
  exit 2
fi
zopdrupal="$(realpath "$1")"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$repo/scripts/lib/tally.sh"

if ! command -v strace >/dev/null; then
  echo "SKIPPED: the fault injection (no strace; scripts/test-generator.sh installs it)"
  echo "0 passed, 0 failed"
  exit 0
fi

# LeakSanitizer stops the program's threads with ptrace, which strace holds.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"

work="$(mktemp -d /tmp/zop-module-faults.XXXXXX)"
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'var zopEngine = 1;\n' >engine.js
model="$repo/examples/demo.json"

# The folder's content: each entry's type and path, and each file's hash
# and mode. A folder that is absent or empty has none.
content() {
  [[ -d "$1" ]] || return 0
  (cd "$1" && find . -mindepth 1 -printf '%y %m %p\n' | sort | while read -r type mode path; do
    if [[ "$type" == f ]]; then echo "$path $mode $(sha256sum <"$path" | cut -c1-16)"; else echo "$path $type"; fi
  done)
}

# The starting folders: absent, an earlier module (another mode, another
# engine) with the user's files beside it and in js/, the user's files only.
seed() {
  local kind="$1" folder="$2"
  rm -rf "$folder"
  case "$kind" in
    fresh) ;;
    module)
      printf 'var oldEngine = 1;\n' >old-engine.js
      "$zopdrupal" drupal-module "$model" --mode template --engine old-engine.js --output "$folder" >/dev/null
      printf '<svg/>' >"$folder/logo.svg"
      printf 'kept' >"$folder/js/extra.js"
      chmod 640 "$folder/README.md"
      ;;
    user-files)
      mkdir -p "$folder/js"
      printf 'notes' >"$folder/notes.txt"
      printf 'kept' >"$folder/js/extra.js"
      ;;
  esac
}

write_module() { "$zopdrupal" drupal-module "$model" --mode menu --engine engine.js --output "$1"; }

# The calls of each kind that the write makes, by their number among the
# process's calls of that kind (from one run under strace): every one, but
# for openat only those that create a file (the others read the inputs or
# load libraries, before anything is written) and for write only those to
# the files it creates and to standard output (a sanitizer's runtime writes
# to a pipe of its own).
declare -A calls
count_calls() {
  local kind="$1" syscall
  seed "$kind" counted
  strace -f -qq -o trace -e trace=write,fsync,rename,mkdir,unlink,rmdir,openat \
    "$zopdrupal" drupal-module "$model" --mode menu --engine engine.js --output counted >/dev/null 2>&1
  for syscall in fsync rename mkdir unlink rmdir; do
    calls[$kind.$syscall]="$(seq -s ' ' 1 "$(grep -c "^[0-9]* *$syscall(" trace)")"
  done
  calls[$kind.openat]="$(grep "^[0-9]* *openat(" trace | grep -n O_CREAT | cut -d: -f1 | tr '\n' ' ')"
  calls[$kind.write]="$(awk '
    / openat\(.*O_CREAT.*= [0-9]+$/ { ours[$NF] = 1 }
    / write\(/ { n++; fd = substr($2, 7) + 0; if (fd == 1 || fd in ours) printf "%d ", n }' trace)"
}

before="" after=""
folder_is() {
  local now
  now="$(content "$1" | grep -v '^\./\.zopdrupal-staging')"
  [[ "$now" == "$before" ]] && { echo before; return; }
  [[ "$now" == "$after" ]] && { echo after; return; }
  echo mixed
}

# One faulty run: `$@` are strace's injection options. Unless it was
# killed, checks the folder straight after it: as before where it failed
# (or where a stop request came, the new module if it came once the write
# was complete), the new module where it succeeded, no staging folder left (but where the
# fault hit the removal of the staging folder of a complete write). Then
# checks it after the next run.
faulty_run() {
  local name="$1" mode="$2" status state err
  shift 2
  seed "$kind" module-folder
  # In a subshell of its own, so that the shell reports no killed job.
  (strace -f -qq -o /dev/null "$@" "$zopdrupal" drupal-module "$model" --mode menu --engine engine.js \
    --output module-folder >out 2>err; exit $?) 2>/dev/null
  status=$?
  state="$(folder_is module-folder)"
  err="$(head -c 300 err)"
  if [[ "$mode" != killed ]]; then
    # A stop request once the write is complete ends the program too.
    if [[ $status -ne 0 && "$state" != before && ! ( $status -gt 128 && "$state" == after ) ]]; then
      fail "$name: failed (status $status: $err) but the folder is $state"
      return
    fi
    if [[ $status -eq 0 && "$state" != after ]]; then
      fail "$name: succeeded but the folder is $state"
      return
    fi
    if [[ -e module-folder/.zopdrupal-staging && ( $status -ne 0 || "$mode" != cleanup ) ]]; then
      fail "$name: the staging folder is left (status $status)"
      return
    fi
    if [[ $status -ne 0 && $status -lt 128 && "$err" != zopdrupal:* ]]; then
      fail "$name: status $status without a message"
      return
    fi
  fi
  # The next run fails on its input, and recovers the folder first.
  "$zopdrupal" drupal-module "$model" --engine absent.js --output module-folder >/dev/null 2>&1
  state="$(folder_is module-folder)"
  if [[ "$state" == mixed || -e module-folder/.zopdrupal-staging ]]; then
    fail "$name: after the next run the folder is $state$([[ -e module-folder/.zopdrupal-staging ]] && echo ', staging left')"
    return
  fi
  pass "$name: $state (status $status)"
}

for kind in fresh module user-files; do
  seed "$kind" expected
  before="$(content expected)"
  write_module expected >/dev/null
  after="$(content expected)"
  count_calls "$kind"
  for syscall in write fsync rename mkdir unlink rmdir openat; do
    case "$syscall" in
      write) error=ENOSPC ;;
      openat) error=EMFILE ;;
      unlink | rmdir) error=EBUSY ;;
      *) error=EIO ;;
    esac
    mode=checked
    [[ "$syscall" == unlink || "$syscall" == rmdir ]] && mode=cleanup
    for n in ${calls[$kind.$syscall]}; do
      faulty_run "$kind: $syscall $n fails with $error" $mode -e inject="$syscall:error=$error:when=$n"
    done
  done
  for syscall in write rename; do
    for n in ${calls[$kind.$syscall]}; do
      stop=SIGINT
      ((n % 2 == 0)) && stop=SIGTERM
      faulty_run "$kind: $stop at $syscall $n" checked -e inject="$syscall:signal=$stop:when=$n"
      faulty_run "$kind: SIGKILL at $syscall $n" killed -e inject="$syscall:signal=SIGKILL:when=$n"
    done
  done
  for syscall in fsync unlink; do
    for n in ${calls[$kind.$syscall]}; do
      faulty_run "$kind: SIGKILL at $syscall $n" killed -e inject="$syscall:signal=SIGKILL:when=$n"
    done
  done
done

# A small file size limit: the write fails with a message.
kind=module
seed module expected
before="$(content expected)"
write_module expected >/dev/null
after="$(content expected)"
seed module module-folder
(ulimit -f 4 && write_module module-folder >out 2>err)
status=$?
if [[ $status -eq 3 && "$(folder_is module-folder)" == before && "$(cat err)" == *"File too large"* ]]; then
  pass "a file size limit (ulimit -f): status 3, the folder as before"
else
  fail "a file size limit: status $status, the folder $(folder_is module-folder): $(cat err)"
fi

# Links and other files that are not ours at each of the module's names:
# refused at once with status 3, nothing written through them, the folder
# as it was.
names=(README.md js js/menu.js js/menu-engine.js js/zopDynMenus.js js/zopDrupalSite.js zopdrupal_demo.info.yml
  zopdrupal_demo.libraries.yml zopdrupal_demo.module)
for place in "${names[@]}"; do
  for what in "link to a file" "link to nothing" FIFO socket folder; do
    [[ "$place" == js && ( "$what" == "link to nothing" || "$what" == folder ) ]] && continue
    seed module module-folder
    rm -rf "module-folder/$place" target
    mkdir -p target
    printf 'theirs' >target/file
    case "$what" in
      "link to a file") [[ "$place" == js ]] && ln -s "$work/target" "module-folder/$place" ||
        ln -s "$work/target/file" "module-folder/$place" ;;
      "link to nothing") ln -s "$work/target/none" "module-folder/$place" ;;
      FIFO) mkfifo "module-folder/$place" ;;
      socket) python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "module-folder/$place" ;;
      folder) mkdir "module-folder/$place" ;;
    esac
    before="$(content module-folder)"
    timeout 20 "$zopdrupal" drupal-module "$model" --mode menu --engine engine.js --output module-folder >out 2>err
    status=$?
    case "$what" in
      link*) expected="module-folder/$place: cannot write: it is a link; the module's files are written under their own names, never through a link" ;;
      folder) expected="module-folder/$place: cannot write: Is a directory" ;;
      *) expected="module-folder/$place: cannot write: it is not a regular file (a FIFO, a device or a socket)" ;;
    esac
    if [[ $status -eq 3 && "$(cat err)" == "zopdrupal: $expected" && "$(content module-folder)" == "$before" &&
      "$(cat target/file)" == theirs && ! -e target/none && $(ls target | wc -l) -eq 1 ]]; then
      pass "$what at $place: refused"
    else
      fail "$what at $place: status $status, $(cat err), target: $(ls target)"
    fi
  done
done

# A file where the js folder belongs.
seed module module-folder
rm -rf module-folder/js
printf 'a file' >module-folder/js
before="$(content module-folder)"
"$zopdrupal" drupal-module "$model" --engine engine.js --output module-folder >out 2>err
status=$?
if [[ $status -eq 3 && "$(cat err)" == "zopdrupal: module-folder/js: cannot create: File exists" &&
  "$(content module-folder)" == "$before" ]]; then
  pass "a file at js: refused"
else
  fail "a file at js: status $status, $(cat err)"
fi

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]

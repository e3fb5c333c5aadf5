#!/usr/bin/env bash
# Builds everything and runs every test suite: the documentation's links,
# the C++ tests (also under the sanitizers), the fuzz target for a bounded
# time, the runtime library's tests, the Drupal page code's tests, the
# browser tests, the module on a real Drupal site and the Windows
# component's tests under Wine. Each suite installs what it needs. Every
# suite runs even when one before it failed; the exit status tells whether
# all passed. The summary gives each suite's result with the time it took,
# repeats every "SKIPPED ..." line a suite printed, so that a part not run
# is never taken for a pass, and ends with the total time and the count of
# suites passed and failed.
set -uo pipefail
cd "$(dirname "$0")/.."

suites=(docs generator fuzz runtime drupal browser drupal-site component)
failed=()
skipped=()
declare -A seconds
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

# duration SECONDS: "42 s", or "3 min 07 s" from a minute on.
duration() {
  if [ "$1" -lt 60 ]; then
    echo "$1 s"
  else
    printf '%d min %02d s\n' $(($1 / 60)) $(($1 % 60))
  fi
}

for suite in "${suites[@]}"; do
  echo
  echo "======== $suite tests"
  start=$SECONDS
  if ! "scripts/test-$suite.sh" 2>&1 | tee "$log"; then
    failed+=("$suite")
  fi
  seconds[$suite]=$((SECONDS - start))
  while IFS= read -r line; do skipped+=("$suite tests: $line"); done < <(grep '^SKIPPED' "$log" | sort -u)
done

echo
echo "======== Summary"
for suite in "${suites[@]}"; do
  status=passed
  for f in "${failed[@]}"; do [ "$f" = "$suite" ] && status=FAILED; done
  echo "$suite tests: $status ($(duration "${seconds[$suite]}"))"
done
for line in "${skipped[@]}"; do echo "$line"; done
echo "total time: $(duration "$SECONDS")"
echo "suites: $((${#suites[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
[ "${#failed[@]}" -eq 0 ]

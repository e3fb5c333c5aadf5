#!/usr/bin/env bash
# Builds everything and runs every test suite: the C++ tests (also under the
# sanitizers), the fuzz target for a bounded time, the runtime library's
# tests, the Drupal page code's tests, the browser tests, the module on a
# real Drupal site and the Windows component's tests under Wine. Each suite installs what it needs. Every
# suite runs even when one before it failed; the exit status tells whether
# all passed. The summary repeats every "SKIPPED ..." line a suite printed,
# so that a part not run is never taken for a pass.
set -uo pipefail
cd "$(dirname "$0")/.."

suites=(generator fuzz runtime drupal browser drupal-site component)
failed=()
skipped=()
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
for suite in "${suites[@]}"; do
  echo
  echo "======== $suite tests"
  if ! "scripts/test-$suite.sh" 2>&1 | tee "$log"; then
    failed+=("$suite")
  fi
  while IFS= read -r line; do skipped+=("$suite tests: $line"); done < <(grep '^SKIPPED' "$log" | sort -u)
done

echo
echo "======== Summary"
for suite in "${suites[@]}"; do
  status=passed
  for f in "${failed[@]}"; do [ "$f" = "$suite" ] && status=FAILED; done
  echo "$suite tests: $status"
done
for line in "${skipped[@]}"; do echo "$line"; done
echo "suites: $((${#suites[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
[ "${#failed[@]}" -eq 0 ]

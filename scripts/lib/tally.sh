# The tally of a test script that prints one line per check, "ok - NAME" or
# "FAILED - NAME", and ends with "N passed, N failed" (which test-all.sh and
# CI read).
passed=0
failed=0

pass() { passed=$((passed + 1)); echo "ok - $1"; }
fail() { failed=$((failed + 1)); echo "FAILED - $1"; }

# Adds the "N passed, N failed" line of another test run's output to the
# totals; a run that printed none counts as one failure.
add_summary() {
  local name="$1" output="$2" summary p f
  summary="$(grep -E '^[0-9]+ passed, [0-9]+ failed$' <<<"$output" | tail -n 1)"
  if [[ -z "$summary" ]]; then
    fail "$name printed no summary"
    return
  fi
  read -r p _ f _ <<<"$summary"
  passed=$((passed + p))
  failed=$((failed + f))
}

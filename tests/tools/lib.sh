# Shared by the tools' tests: a scratch folder removed at the end, failures counted instead
# of ending the script (one run reports every check that failed), and the verdict.
# A script may define before_cleanup (run first when the script ends).

work=$(mktemp -d)
failures=0

tools_test_cleanup() {
  declare -F before_cleanup >/dev/null && before_cleanup
  rm -rf "$work"
}
trap tools_test_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Ends the script: exit code 1 when any check failed.
finish() {
  if ((failures)); then
    echo "$1: $failures failure(s)"
    exit 1
  fi
  echo "$1: all checks passed"
}

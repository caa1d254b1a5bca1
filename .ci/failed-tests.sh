#!/usr/bin/env bash
# Prints, for each test that failed in a build folder's last ctest run, the end of its
# output. CI calls it after its summary, so that the part of a log that is kept when only
# its end is shown still says which test failed and why.
set -uo pipefail
build_dir=$1
lines=${FAILED_TEST_LINES:-25}
failed_list="$build_dir/Testing/Temporary/LastTestsFailed.log"
full_log="$build_dir/Testing/Temporary/LastTest.log"
[ -s "$failed_list" ] || { echo "   (no list of failed tests in $build_dir)"; exit 0; }
while IFS=: read -r _ name; do
  echo "-- $name (last $lines lines of its output)"
  awk -v name="$name" '
    index($0, "\"" name "\" start time:") == 1 { mine = 1; next }
    mine && $0 == "Output:" { getline; inside = 1; next }
    inside && $0 == "<end of output>" { exit }
    inside { print }
  ' "$full_log" | tail -n "$lines" | sed 's/^/   /'
done <"$failed_list"

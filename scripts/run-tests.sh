#!/usr/bin/env bash
# Builds everything and runs the whole test suite (unit, GL on the offscreen driver, and
# end-to-end runs under Xvfb). Pass another preset to use it instead: "asan" for the
# sanitizer build, "windows" for the Windows programs, cross-built and run under Wine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-release}"
if [ "$preset" = windows ]; then
  "$root/scripts/install-deps.sh" --windows
else
  "$root/scripts/install-deps.sh"
fi

cd "$root"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
if [ "$preset" != windows ]; then
  exec ctest --preset "$preset"
fi
# Under the load of a whole suite run side by side, Wine now and then ends a test program
# before it has printed anything, with no report of why. Tests that fail are named here with
# their output and run once more, alone: one that fails again fails the suite, and one that
# passes the second time stays in the log for whoever reads it.
ctest --preset windows && exit 0
echo "run-tests: under Wine these tests failed; running them once more:"
bash "$root/.ci/failed-tests.sh" "$root/build/windows"
exec ctest --preset windows --rerun-failed -j 1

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
ctest --preset "$preset"

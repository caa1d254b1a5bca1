#!/usr/bin/env bash
# Runs a test program of a display's own input on the Linux build: on an Xvfb of its own,
# with a window manager, SDL on that display.
#   with_display.sh PROGRAM [ARGS...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
start_xvfb 1024x768
openbox >"$E2E_TMP/openbox.log" 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true; e2e_cleanup' EXIT
# The manager has the display once it names itself on the root window.
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
export LUMORA_TEST_DISPLAY=1 SDL_VIDEODRIVER=x11
"$@"

#!/usr/bin/env bash
# Runs a test program of a display's own input on the Linux build: on an Xvfb of its own
# under openbox, SDL on that display; or, with E2E_SESSION=wayland, natively on a headless
# sway of its own (SDL's wayland driver, input through wl_input).
#   with_display.sh PROGRAM [ARGS...]
set -euo pipefail
export E2E_WM=openbox
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
start_display 1024x768
export LUMORA_TEST_DISPLAY=1
[ "$E2E_SESSION" = wayland ] || export SDL_VIDEODRIVER=x11
"$@"

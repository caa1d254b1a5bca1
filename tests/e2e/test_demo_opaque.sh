#!/usr/bin/env bash
# The demo's window is opaque, under X and natively on Wayland: what the screen shows of its
# sky is the colour the frame clears to, although the frame clears it with alpha 0. On
# Wayland the desktop behind the window is red, so anything of it showing through would tint
# the sky (a compositor blends a surface that is not marked opaque by its alpha).
set -euo pipefail
bin="$1"
export E2E_WL_BACKGROUND="#ff0000"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# The frame's sky as it clears it, and points of the window where only sky shows (its top
# corners and middle, beside the clouds, below them at the edges).
sky="119 186 254"
sky_points=("5 5" "795 5" "400 100" "20 300" "780 300" "40 590" "760 590")

start_display 1024x768
cd "$bin"
start_demo_windowed
win="$DEMO_WIN"
eval "$(window_geometry "$win")"
mouse_to $((X + WIDTH - 1)) $((Y + HEIGHT - 1)) # the pointer off the sky points
# Once the window shows its first frames, what is on the screen there.
settled_shot "$win" "$E2E_TMP/window.png"
screenshot "$E2E_TMP/screen.png"
for p in "${sky_points[@]}"; do
  read -r px py <<<"$p"
  got="$(pixel "$E2E_TMP/screen.png" $((X + px)) $((Y + py)))"
  near "$got" "$sky" 2 || fail "the sky at ($px, $py) of the window shows '$got' on the screen, not the frame's '$sky'"
done

focus_window "$win"
keys Escape
expect_exit_zero "$E2E_PID" 30
echo "ok"

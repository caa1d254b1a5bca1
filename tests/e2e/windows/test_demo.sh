#!/usr/bin/env bash
# The demo built for Windows, under Wine, as a person runs it: the "Video!" question, No
# (N) gives an 800 x 600 window (outer size, as the system reports it) titled as the demo's
# with clouds over the orange ground; S held steps the layers, a left drag turns the view,
# Escape ends it with exit code 0.
set -euo pipefail
bin="$(cd "$1" && pwd)"
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
title="$DEMO_TITLE"

use_wine_display
cd "$bin"
start_windows_program clouds.exe
pid=$E2E_PID

box="$(wait_window '^Video!$')"
focus_window "$box"
xdotool key n # the box's No
win="$(wait_window "^$title\$")"
eval "$(windows_rect "$bin" "$title")"
[ "$OUTER_W" -eq 800 ] && [ "$OUTER_H" -eq 600 ] || fail "outer size is ${OUTER_W}x${OUTER_H}"
[ "$OUTER_X" -eq 0 ] && [ "$OUTER_Y" -eq 0 ] || fail "outer position is $OUTER_X,$OUTER_Y"
[ "$CLIENT_W" -lt 800 ] && [ "$CLIENT_H" -lt 600 ] ||
  fail "the client area ${CLIENT_W}x${CLIENT_H} should be smaller than the outer size"
[ "$(xdotool getwindowname "$win")" = "$title" ] || fail "title is '$(xdotool getwindowname "$win")'"
focus_window "$win"
xdotool mousemove $((CLIENT_X + CLIENT_W - 5)) $((CLIENT_Y + CLIENT_H - 5)) # off the clouds

# Pictures of the window take in its frame. The scene is drawn for the outer size from the
# client area's bottom-left corner, so a point (x, y) of the demo's 800 x 600 picture is
# client pixel (x, y - (600 - client height)).
scene() { # picture x y: the colour of the scene's point
  pixel "$1" $((CLIENT_X - OUTER_X + $2)) $((CLIENT_Y - OUTER_Y + $3 - (600 - CLIENT_H)))
}
pixels=$((OUTER_W * OUTER_H))
differs() { # a b: more than 1% of the pixels changed
  awk -v d="$(difference "$1" "$2" "$pixels")" 'BEGIN { exit !(d > 0.01) }'
}

echo "-- the first picture" >&2
wait_pixel "$win" $((CLIENT_X - OUTER_X + 3)) $((CLIENT_Y - OUTER_Y + 30 - (600 - CLIENT_H))) \
  "119 187 255" "no first frame"
settled_shot "$win" "$E2E_TMP/start.png"
near "$(scene "$E2E_TMP/start.png" 3 30)" "119 187 255" 3 || fail "no sky in the corner"
near "$(scene "$E2E_TMP/start.png" 180 592)" "255 102 0" 3 || fail "no orange ground at the bottom"
cloud="$(scene "$E2E_TMP/start.png" 400 280)"
near "$cloud" "119 187 255" 10 && fail "no cloud above the ground's centre"
near "$cloud" "255 102 0" 10 && fail "no cloud above the ground's centre"

echo "-- S held" >&2
xset r off # one press, however long it is held: the steps come from the frames
xdotool keydown s
changed=""
for _ in $(seq 1 60); do
  sleep 0.05
  window_shot "$win" "$E2E_TMP/held.png"
  if differs "$E2E_TMP/start.png" "$E2E_TMP/held.png"; then
    changed=yes
    break
  fi
done
xdotool keyup s
xset r on
[ -n "$changed" ] || fail "holding S did not step the layer"
settled_shot "$win" "$E2E_TMP/layer.png"

echo "-- left drag" >&2
xdotool mousemove $((CLIENT_X + 300)) $((CLIENT_Y + 300)) mousedown 1
for x in 320 340 360 380 400; do xdotool mousemove $((CLIENT_X + x)) $((CLIENT_Y + 300)); done
xdotool mouseup 1
settled_shot "$win" "$E2E_TMP/turned.png"
differs "$E2E_TMP/layer.png" "$E2E_TMP/turned.png" || fail "a left drag should turn the view"

echo "-- Escape" >&2
focus_window "$win"
xdotool key Escape
expect_exit_zero "$pid" 30
echo "ok"

#!/usr/bin/env bash
# A texture that exists but cannot be read: the reader's box appears over the demo's
# window, O (or OK) dismisses it, the keyboard goes back to the demo's window and the demo
# goes on with untextured clouds until Escape.
set -euo pipefail
bin="$1"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
title="$DEMO_TITLE"

start_xvfb 1024x768
# A colour-mapped TGA (image type 1): a type the reader does not take.
mkdir "$E2E_TMP/bad"
printf '\0\1\1\0\0\0\1\30\0\0\0\0\2\0\2\0\10\0' >"$E2E_TMP/bad/CloudsParticles4.tga"
cd "$E2E_TMP/bad"

# Each run answers the reader's box another way.
for answer in o click; do
  "$bin/clouds" 2>"$E2E_TMP/err" &
  pid=$!
  box="$(wait_window '^Video!$')"
  focus_window "$box"
  xdotool key n
  win="$(wait_window "^$title\$")"
  box="$(wait_window '^Invalid Image$')"
  focus_window "$box"
  if [ "$answer" = o ]; then
    xdotool key o
  else
    # OK stands alone at the right of the band along the bottom.
    eval "$(window_geometry "$box")"
    xdotool mousemove $((X + WIDTH - 52)) $((Y + HEIGHT - 24)) click 1
  fi
  wait_window_gone '^Invalid Image$'
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "the demo did not go on after the box ($answer)"
  xdotool key Escape
  expect_exit_zero "$pid" 30
  if grep -E "Reason:|Invalid Image:" "$E2E_TMP/err"; then fail "the box was not shown ($answer)"; fi
done
echo "ok"

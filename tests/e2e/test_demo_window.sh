#!/usr/bin/env bash
# The demo as a person runs it, under X or natively on Wayland: the full-screen question
# answered with N, Y and Return, the window each answer opens, and every way of ending it
# (Escape, Alt+F4 and, under a window manager or compositor, the close request), each with
# exit code 0.
set -euo pipefail
bin="$1"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
title="$DEMO_TITLE"

start_display 1280x1024
cd "$bin"

# Starts the demo and answers its question with a key; sets pid and win.
run_demo() {
  local answer="$1" box
  ./clouds 2>>"$E2E_TMP/err" &
  pid=$!
  box="$(wait_window '^Video!$')"
  focus_window "$box"
  keys "$answer"
  win="$(wait_settled_window "^$title\$")"
  [ "$(window_title "$win")" = "$title" ] || fail "title is '$(window_title "$win")'"
}

# Windowed: 800 x 600 at the screen's top-left corner, frame included; under a window
# manager the client area is what the frame leaves of it. On Wayland the compositor places
# windows (no client can), so there only the size and being wholly on the screen count.
# A window manager frames the window once it shows, and the client area then shrinks to fit
# the frame into the size asked for: waits a moment for that, then sets the geometry.
settled_geometry() {
  for _ in $(seq 1 50); do
    eval "$(frame_geometry "$win")"
    [ "$E2E_WM" = none ] && return 0
    [ "$FRAME_TOP" -gt 0 ] && [ "$FRAME_WIDTH" -eq 800 ] && [ "$FRAME_HEIGHT" -eq 600 ] && return 0
    sleep 0.1
  done
}

check_windowed() {
  settled_geometry
  if [ "$E2E_SESSION" = wayland ]; then
    [ "$WIDTH" -eq 800 ] && [ "$HEIGHT" -eq 600 ] || fail "windowed size is ${WIDTH}x${HEIGHT}"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1280 ] && [ $((Y + HEIGHT)) -le 1024 ] ||
      fail "the window at $X,$Y is not wholly on the screen"
  elif [ "$E2E_WM" = none ]; then
    [ "$WIDTH" -eq 800 ] && [ "$HEIGHT" -eq 600 ] || fail "windowed size is ${WIDTH}x${HEIGHT}"
    [ "$X" -eq 0 ] && [ "$Y" -eq 0 ] || fail "windowed position is $X,$Y"
  else
    [ "$FRAME_TOP" -gt 0 ] || fail "the window manager framed nothing"
    [ "$FRAME_WIDTH" -eq 800 ] && [ "$FRAME_HEIGHT" -eq 600 ] ||
      fail "the frame is ${FRAME_WIDTH}x${FRAME_HEIGHT}"
    [ "$FRAME_X" -eq 0 ] && [ "$FRAME_Y" -eq 0 ] || fail "the frame is at $FRAME_X,$FRAME_Y"
    [ "$WIDTH" -eq $((800 - FRAME_LEFT - FRAME_RIGHT)) ] &&
      [ "$HEIGHT" -eq $((600 - FRAME_TOP - FRAME_BOTTOM)) ] || fail "the client is ${WIDTH}x${HEIGHT}"
  fi
  wait_pixel "$win" 5 5 "119 187 255" "no first frame in the window"
  screenshot "$E2E_TMP/windowed.png"
  local sky
  sky="$(pixel "$E2E_TMP/windowed.png" $((X + 5)) $((Y + 5)))"
  near "$sky" "119 187 255" 3 || fail "the client's top-left corner is '$sky', not the sky"
}

# Full screen: a borderless window covering the screen, the display mode unchanged.
check_full_screen() {
  eval "$(frame_geometry "$win")"
  [ "$FRAME_WIDTH" -eq 1280 ] && [ "$FRAME_HEIGHT" -eq 1024 ] ||
    fail "full-screen size is ${FRAME_WIDTH}x${FRAME_HEIGHT}"
  [ "$FRAME_X" -eq 0 ] && [ "$FRAME_Y" -eq 0 ] || fail "full-screen position is $FRAME_X,$FRAME_Y"
  local dims
  if [ "$E2E_SESSION" = wayland ]; then
    dims="$(swaymsg -t get_outputs | jq -r '.[0].current_mode | " \(.width)x\(.height) pixels"')"
  else
    dims="$(xdpyinfo | grep dimensions)"
  fi
  [[ "$dims" == *" 1280x1024 pixels"* ]] || fail "the screen mode changed: $dims"
}

# A person waits a moment for Escape to end the demo; on Wayland within 10 s, as promised
# there; a sanitizer build under X on a busy machine may take longer to end.
escape_within=30
[ "$E2E_SESSION" != wayland ] || escape_within=10

echo "-- N: a window; Escape ends it" >&2
run_demo n
check_windowed
focus_window "$win"
keys Escape
expect_exit_zero "$pid" "$escape_within"
wait_window_gone "^$title\$"

echo "-- Y: full screen; Alt+F4 ends it" >&2
run_demo y
check_full_screen
focus_window "$win"
keys alt+F4
expect_exit_zero "$pid" 30
wait_window_gone "^$title\$"

echo "-- Return: the default button, Yes" >&2
run_demo Return
check_full_screen
focus_window "$win"
keys Escape
expect_exit_zero "$pid" "$escape_within"
wait_window_gone "^$title\$"

if [ "$E2E_SESSION" = wayland ]; then
  echo "-- the compositor's close request ends it" >&2
  run_demo n
  close_window "$win"
  expect_exit_zero "$pid" 10
  wait_window_gone "^$title\$"
elif [ "$E2E_WM" != none ]; then
  echo "-- the window manager's close box ends it" >&2
  run_demo n
  settled_geometry
  # The close box is the title bar's last button, at its right end, about as wide as the
  # bar is tall.
  xdotool mousemove $((FRAME_X + FRAME_WIDTH - FRAME_RIGHT - FRAME_TOP / 2)) \
    $((FRAME_Y + FRAME_TOP / 2)) click 1
  expect_exit_zero "$pid" 30
wait_window_gone "^$title\$"
fi

# Every box appeared on the screen: none fell back to standard error.
if grep -E "Video!:|Reason:" "$E2E_TMP/err"; then fail "a box was not shown"; fi
echo "ok"

#!/usr/bin/env bash
# The minimal window example under X or natively on Wayland, as a person uses it: the window and its square, the
# R, G and B keys recolouring the square, a left drag turning it, Escape ending it with exit
# code 0.
set -euo pipefail
bin="$(cd "$1" && pwd)"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
title="Lumora minimal window"

start_display 1024x768
cd "$E2E_TMP"
"$bin/minimal_window" 2>"$E2E_TMP/err.txt" &
pid=$!
win="$(wait_window "^$title\$")"
eval "$(window_geometry "$win")"
[ "$WIDTH" -eq 480 ] && [ "$HEIGHT" -eq 360 ] || fail "window is ${WIDTH}x${HEIGHT}"
cx=$((WIDTH / 2))
cy=$((HEIGHT / 2))

# Waits until the window's centre shows a colour (the loop draws a frame every few ms).
expect_centre() { # "R G B" what
  wait_pixel "$win" "$cx" "$cy" "$1" "the square is not $2"
}

expect_centre "230 230 230" "its first light grey"
window_shot "$win" "$E2E_TMP/shot.png"
corner="$(pixel "$E2E_TMP/shot.png" 3 3)"
near "$corner" "26 31 46" 3 || fail "the corner shows '$corner', not the background"

focus_window "$win"
for key in r g b; do
  keys "$key"
  case "$key" in
    r) expect_centre "217 51 51" "red after R" ;;
    g) expect_centre "51 191 77" "green after G" ;;
    b) expect_centre "64 102 230" "blue after B" ;;
  esac
done

# A left drag across the window turns the square: the picture changes and stays changed.
window_shot "$win" "$E2E_TMP/before.png"
mouse_to_window "$win" $((cx - 60)) $((cy - 10))
mouse_down 1
for step in $(seq 1 12); do
  mouse_to_window "$win" $((cx - 60 + step * 10)) $((cy - 10 + step * 4))
  sleep 0.02
done
mouse_up 1
changed=0
for _ in $(seq 1 50); do
  window_shot "$win" "$E2E_TMP/after.png"
  d="$(difference "$E2E_TMP/before.png" "$E2E_TMP/after.png" $((WIDTH * HEIGHT)))"
  if awk -v d="$d" 'BEGIN { exit !(d > 0.02) }'; then
    changed=1
    break
  fi
  sleep 0.1
done
[ "$changed" -eq 1 ] || fail "a left drag did not turn the square (changed: $d)"

focus_window "$win"
keys Escape
expect_exit_zero "$pid" 30
echo "ok"

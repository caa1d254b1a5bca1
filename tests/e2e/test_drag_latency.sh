#!/usr/bin/env bash
# A drag as fast as a person makes it, at the demo's real frame rate: 300 pixels in about a
# second. However slow the frames, the view has caught up with the pointer a second after
# the release: pictures taken 1 s and 3 s after it are the same.
set -euo pipefail
bin="$1"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
title="$DEMO_TITLE"

start_xvfb 1024x768
cd "$bin"
./clouds 2>"$E2E_TMP/err" &
pid=$!
box="$(wait_window '^Video!$')"
focus_window "$box"
xdotool key n
win="$(wait_settled_window "^$title\$")"
focus_window "$win"
sleep 2 # the first frames

# 150 moves of 2 pixels a few milliseconds apart, in one xdotool command so that its own
# start-up does not space them out.
steps=()
for i in $(seq 1 150); do steps+=(mousemove $((250 + 2 * i)) 300 sleep 0.0055); done
start=$(date +%s%N)
xdotool mousemove 250 300 mousedown 1 "${steps[@]}" mouseup 1
took=$((($(date +%s%N) - start) / 1000000))
echo "-- dragged 300 pixels in $took ms" >&2
sleep 1
window_shot "$win" "$E2E_TMP/after1.png"
sleep 2
window_shot "$win" "$E2E_TMP/after3.png"
d="$(difference "$E2E_TMP/after1.png" "$E2E_TMP/after3.png" $((800 * 600)))"
[ "$d" = "0.0000" ] || fail "the view still moved between 1 s and 3 s after the release ($d of the pixels)"

focus_window "$win"
xdotool key Escape
expect_exit_zero "$pid" 30
echo "ok"

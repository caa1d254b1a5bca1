#!/usr/bin/env bash
# The demo's start-up as the X server sees it (xev on the root window): besides its question
# box it creates and maps exactly one window, the one it draws in, which is never replaced,
# and it makes at most one hidden 1 x 1 window on the way (asking the display for its GL
# configurations), where it used to probe one window per configuration it tried.
set -euo pipefail
bin="$1"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
title="$DEMO_TITLE"

start_xvfb 1280x1024
cd "$bin"

# Every window made or shown at the top level, from the server's side.
stdbuf -oL xev -root -event substructure >"$E2E_TMP/xev.log" 2>&1 &
xev_pid=$!
# xev says nothing until an event comes: a window of its own shows that it listens.
listening=""
for _ in $(seq 1 50); do
  xev -geometry 1x1+0+0 >/dev/null 2>&1 &
  marker=$!
  sleep 0.2
  stop_process "$marker"
  grep -q '^CreateNotify' "$E2E_TMP/xev.log" && listening=yes && break
done
[ -n "$listening" ] || fail "xev does not report the root window's events"
sleep 0.2
start_line=$(($(wc -l <"$E2E_TMP/xev.log") + 1))

./clouds 2>>"$E2E_TMP/err" &
pid=$!
box="$(wait_window '^Video!$')"
focus_window "$box"
xdotool key n
win="$(wait_window "^$title\$")"
# Its first frame: the sky in the top-left corner.
shown=""
for _ in $(seq 1 100); do
  window_shot "$win" "$E2E_TMP/first.png" 2>/dev/null &&
    near "$(pixel "$E2E_TMP/first.png" 5 5)" "119 187 255" 3 && shown=yes && break
  sleep 0.1
done
[ -n "$shown" ] || fail "the demo's window never showed its first frame"
focus_window "$win"
xdotool key Escape
expect_exit_zero "$pid" 30
stop_process "$xev_pid"

# One line per event of the demo's run: kind, window, and for a creation its size.
tail -n +"$start_line" "$E2E_TMP/xev.log" | awk 'BEGIN { RS = "" } {
  kind = $1; win = ""; size = ""
  for (i = 1; i < NF; i++) {
    if ($i == "window" && i > 8 && win == "") { win = $(i + 1); sub(",", "", win) }
    if ($i == "width") { w = $(i + 1); sub(",", "", w) }
    if ($i == "height") { h = $(i + 1); sub(",", "", h); size = w "x" h }
  }
  print kind, win, size
}' >"$E2E_TMP/events"

box_hex="$(printf '0x%x' "$box")"
win_hex="$(printf '0x%x' "$win")"
mapped="$(awk -v box="$box_hex" '$1 == "MapNotify" && $2 != box { print $2 }' "$E2E_TMP/events" | sort -u)"
[ "$mapped" = "$win_hex" ] ||
  fail "the windows mapped besides the box are '$(echo $mapped)', not the demo's $win_hex alone: $(cat "$E2E_TMP/events")"
[ "$(grep -c "^MapNotify $win_hex" "$E2E_TMP/events")" -eq 1 ] || fail "the demo's window was mapped more than once"
[ "$(grep -c '^CreateNotify .* 800x600$' "$E2E_TMP/events")" -eq 1 ] ||
  fail "more than one 800 x 600 window was made: the first was replaced: $(cat "$E2E_TMP/events")"
probes="$(grep -c '^CreateNotify .* 1x1$' "$E2E_TMP/events" || true)"
[ "$probes" -le 1 ] || fail "$probes hidden 1 x 1 windows were made, not at most one"
echo "ok"

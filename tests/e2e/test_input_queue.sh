#!/usr/bin/env bash
# The input queue as a slow program sees it under X: a program that takes nothing for a
# while finds one mouse move per window for a whole drag (a button press keeps its place),
# the press of a held key, then one key-down whose repeat count covers its auto-repeats, no
# release for a key let go in another window, and the context menu after a right click.
set -euo pipefail
bin="$1"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_xvfb 1024x768
# Auto-repeat soon and fast, as many desktops have it.
xset r rate 200 40

# A probe window that reads its commands from a pipe and writes what it takes to a file.
start_probe() {
  local name="$1"
  mkfifo "$E2E_TMP/$name.in"
  "$bin/input_probe" "$name" <"$E2E_TMP/$name.in" >"$E2E_TMP/$name.out" 2>"$E2E_TMP/$name.err" &
  local pid=$! fd
  exec {fd}>"$E2E_TMP/$name.in"
  eval "${name}_fd=$fd ${name}_pid=$pid"
  eval "${name}_win=$(wait_window "^$name\$")"
}

# Everything the probe's window got since the last take, one message a line.
take() {
  local name="$1" fd lines before
  fd="$(eval echo "\$${name}_fd")"
  before="$(grep -c '^end$' "$E2E_TMP/$name.out" || true)"
  echo take >&"$fd"
  for _ in $(seq 1 100); do
    [ "$(grep -c '^end$' "$E2E_TMP/$name.out" || true)" -gt "$before" ] && break
    sleep 0.1
  done
  lines="$(awk -v n="$before" '/^end$/ { seen++; next } seen == n && !/^ready$/' "$E2E_TMP/$name.out")"
  echo "$lines"
}

expect_lines() {
  local what="$1" got="$2" want="$3"
  [ "$got" = "$want" ] || fail "$what: got
$got
wanted
$want"
}

start_probe Probe
focus_window "$Probe_win"
eval "$(window_geometry "$Probe_win")"
take Probe >/dev/null

echo "-- a drag: one move before the press, one between press and release" >&2
moves=()
for i in $(seq 1 100); do moves+=(mousemove $((X + 50 + i)) $((Y + 50 + i / 2))); done
xdotool mousemove $((X + 40)) $((Y + 40)) mousemove $((X + 50)) $((Y + 50)) mousedown 1 \
  "${moves[@]}" mouseup 1
got="$(take Probe)"
expect_lines "drag" "$got" "WM_MOUSEMOVE 50 50 0
WM_LBUTTONDOWN 50 50 1
WM_MOUSEMOVE 150 100 1
WM_LBUTTONUP 150 100 0"

echo "-- a held key: the press, then one key-down and one character with the repeat count" >&2
xdotool keydown a
sleep 1
xdotool keyup a
got="$(take Probe)"
count="$(sed -n 's/^WM_KEYDOWN 65 \([0-9]*\) 1$/\1/p' <<<"$got")"
[ -n "$count" ] && [ "$count" -gt 5 ] || fail "held key: no counted repeats in
$got"
expect_lines "held key" "$got" "WM_KEYDOWN 65 1 0
WM_CHAR 97 1 0
WM_KEYDOWN 65 $count 1
WM_CHAR 97 $count 1
WM_KEYUP 65 1 1"

echo "-- a key let go in another window stays down" >&2
start_probe Other
focus_window "$Probe_win"
# No repeats: on a busy machine the focus may take longer to move than the repeat delay.
xset r off
xdotool keydown s
focus_window "$Other_win"
xdotool keyup s
take Probe >"$E2E_TMP/first"
sleep 0.5 # SDL reports the focus loss a moment after it happens
got="$(cat "$E2E_TMP/first"; take Probe)"
expect_lines "focus lost with S held" "$(grep -v '^WM_MOUSEMOVE' <<<"$got")" "WM_KEYDOWN 83 1 0
WM_CHAR 115 1 0"

echo "-- a right click asks for the context menu where it happened" >&2
echo quit >&"$Other_fd" # it lies over the probe
expect_exit_zero "$Other_pid" 30
focus_window "$Probe_win"
take Probe >/dev/null
xdotool mousemove $((X + 70)) $((Y + 80)) click 3
got="$(take Probe)"
expect_lines "right click" "$(grep -v '^WM_MOUSEMOVE' <<<"$got")" "WM_RBUTTONDOWN 70 80 2
WM_RBUTTONUP 70 80 0
WM_CONTEXTMENU $((X + 70)) $((Y + 80))"
echo "ok"

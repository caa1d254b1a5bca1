#!/usr/bin/env bash
# The demo's start-up as the display server sees it: besides its question box it creates and
# shows exactly one window, the one it draws in, which is never replaced, and it makes at most
# one hidden window on the way (asking the display for its GL configurations), where it used
# to probe one window per configuration it tried. Under X, xev on the root window sees the
# windows; on Wayland the program's own requests to the compositor (WAYLAND_DEBUG) show its
# surfaces.
set -euo pipefail
bin="$1"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
title="$DEMO_TITLE"

if [ "$E2E_SESSION" = wayland ]; then
  start_display 1280x1024
  cd "$bin"
  WAYLAND_DEBUG=client ./clouds 2>"$E2E_TMP/requests.log" &
  pid=$!
  focus_window "$(wait_window '^Video!$')"
  keys n
  win="$(wait_window "^$title\$")"
  settled_shot "$win" "$E2E_TMP/first.png" # its first frames are on the screen
  focus_window "$win"
  keys Escape
  expect_exit_zero "$pid" 30
  # Surfaces from the box's on (SDL makes its own, a cursor's, when its video starts), up to
  # the first picture in the demo's window: those given a window role (xdg_toplevel) and the
  # others, which nobody sees. Ids are reused once destroyed, so each creation is a record.
  # (Objects are named wl_surface@3 up to libwayland 1.22, wl_surface#3 from 1.23 on.)
  read -r windows hidden < <(awk -v title="$title" '
    / -> / && /wl_compositor[@#][0-9]+\.create_surface\(new id wl_surface[@#]/ {
      match($0, /wl_surface[@#][0-9]+/); s = substr($0, RSTART, RLENGTH)
      rec[s] = ++n; role[n] = 0; next
    }
    / -> / && /get_xdg_surface\(new id xdg_surface[@#]/ {
      match($0, /xdg_surface[@#][0-9]+/); x = substr($0, RSTART, RLENGTH)
      match($0, /wl_surface[@#][0-9]+\)/); s = substr($0, RSTART, RLENGTH - 1)
      xdg[x] = rec[s]; role[rec[s]] = 1
      if (!first_role) first_role = rec[s]
      next
    }
    / -> / && /\.get_toplevel\(new id xdg_toplevel[@#]/ {
      match($0, /xdg_surface[@#][0-9]+/); x = substr($0, RSTART, RLENGTH)
      match($0, /xdg_toplevel[@#][0-9]+/); top[substr($0, RSTART, RLENGTH)] = xdg[x]; next
    }
    / -> / && /xdg_toplevel[@#][0-9]+\.set_title\(/ {
      match($0, /xdg_toplevel[@#][0-9]+/); t = substr($0, RSTART, RLENGTH)
      if (index($0, "\"" title "\"")) { demo[top[t]] = 1; windows++ }
      next
    }
    / -> / && /wl_surface[@#][0-9]+\.attach\(wl_buffer[@#]/ {
      match($0, /wl_surface[@#][0-9]+/); s = substr($0, RSTART, RLENGTH)
      if (demo[rec[s]]) exit
    }
    END {
      for (i = first_role; i <= n; i++) if (!role[i]) hidden++
      print windows + 0, hidden + 0
    }' "$E2E_TMP/requests.log")
  faults=()
  [ "$windows" -eq 1 ] ||
    faults+=("$windows windows titled as the demo's were made before its first picture, not one: the first was replaced")
  [ "$hidden" -le 1 ] || faults+=("$hidden hidden surfaces were made during start-up, not at most one")
  [ ${#faults[@]} -eq 0 ] || fail "$(printf '%s; ' "${faults[@]}")"
  echo "ok"
  exit 0
fi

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

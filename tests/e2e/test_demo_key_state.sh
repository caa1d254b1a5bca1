#!/usr/bin/env bash
# The keys the demo sees held are the keys held on the keyboard, whatever the focus does: a
# real release is never lost, also when it arrives together with a loss of focus. The demo
# draws the highest digit held, so 7 left held by mistake shows instead of any lower digit.
# - Wayland: 7 then another digit, typed quickly with wtype (whose keyboard goes away after
#   each key, and the focused window's keyboard leaves as another takes over), and the same
#   with a key's release and a new keyboard sent in one go (wl_input's "away"): each digit
#   then shows its own cloud type, as it does typed on one keyboard.
# - X, under a window manager: 4 and another window activated in one go, the demo activated
#   again, then 1 shows type 1; and S held while the focus goes away and comes back keeps
#   stepping the layers until it is let go.
set -euo pipefail
bin="$1"
[ "${E2E_SESSION:-x11}" = wayland ] || export E2E_WM=openbox
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_display 1024x768
cd "$bin"
if [ "$E2E_SESSION" != wayland ]; then
  # Another window to take the focus, as a person clicks elsewhere and back.
  mkfifo "$E2E_TMP/other.in"
  exec {other_in}<>"$E2E_TMP/other.in"
  "$bin/input_probe" "Another window" <&"$other_in" >/dev/null 2>"$E2E_TMP/other.err" &
  other_pid=$!
  trap 'stop_process "$other_pid"; e2e_cleanup' EXIT
  other="$(wait_window '^Another window$')"
fi
start_demo_windowed
win="$DEMO_WIN"
eval "$(window_geometry "$win")"
pixels=$((WIDTH * HEIGHT))
mouse_to $((X + WIDTH - 10)) $((Y + HEIGHT - 10)) # out of the way of the clouds

# Whether two pictures of the window show the same (a scene redrawn unchanged is identical).
same() {
  awk -v d="$(difference "$1" "$2" "$pixels")" 'BEGIN { exit !(d < 0.001) }'
}

# The picture of each cloud type, its digit typed on the one keyboard that stays.
references() {
  local t u
  for t in "$@"; do
    keys "$t"
    settled_shot "$win" "$E2E_TMP/type$t.png"
    for u in "$@"; do
      [ "$u" != "$t" ] || break
      ! same "$E2E_TMP/type$t.png" "$E2E_TMP/type$u.png" || fail "types $u and $t look the same"
    done
  done
}

# Fails unless the window shows cloud type t.
expect_type() { # t what
  settled_shot "$win" "$E2E_TMP/now.png"
  same "$E2E_TMP/now.png" "$E2E_TMP/type$1.png" && return 0
  local u shows="none of the types"
  for u in 1 2 3 4 5 6 7; do
    [ -f "$E2E_TMP/type$u.png" ] || continue
    if same "$E2E_TMP/now.png" "$E2E_TMP/type$u.png"; then shows="type $u"; fi
  done
  fail "$2: the window shows $shows, not type $1: a key stayed held"
}

if [ "$E2E_SESSION" = wayland ]; then
  references 1 2 3 4 5 6 7
  for t in 6 5 4 3 2 1; do
    echo "-- 7 then $t" >&2
    # A key that a keyboard sends before the program has its keymap may be lost: the second
    # waits a moment after its keyboard appears (which is when the first one's goes away).
    wtype 7
    wtype -s 300 "$t"
    expect_type "$t" "7 then $t with wtype"
    wl_input "key 7; away"
    wl_input "key $t; away"
    expect_type "$t" "7 then $t, each with a new keyboard at once"
  done
else
  references 1 4
  away_and_back() {
    focus_window "$other"
    focus_window "$win"
  }

  echo "-- 4 and another window at once, the demo again, 1" >&2
  # One xdotool command: the release and the loss of focus come together.
  xdotool key 4 windowactivate "$other"
  sleep 0.5
  focus_window "$win"
  keys 1
  expect_type 1 "4 and a change of focus, then 1"

  echo "-- S held away and back" >&2
  # Some picture within a while differs from the first: S still steps the layers.
  steps() {
    local first="$E2E_TMP/steps-first.png" now="$E2E_TMP/steps-now.png"
    window_shot "$win" "$first"
    for _ in $(seq 1 100); do
      sleep 0.1
      window_shot "$win" "$now"
      same "$now" "$first" || return 0
    done
    return 1
  }
  key_down s
  steps || fail "holding S does not step the layers"
  away_and_back
  steps || fail "S, held all along, no longer steps the layers once the focus came back"
  key_up s
  settled_shot "$win" "$E2E_TMP/released.png"
  sleep 1
  window_shot "$win" "$E2E_TMP/later.png"
  same "$E2E_TMP/later.png" "$E2E_TMP/released.png" || fail "S let go still steps the layers"
  echo quit >&"$other_in"
fi

focus_window "$win"
keys Escape
expect_exit_zero "$E2E_PID" 30
echo "ok"

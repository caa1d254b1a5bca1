#!/usr/bin/env bash
# The keys the demo sees held are the keys held on the keyboard, whatever the focus does: a
# real release is never lost. The demo draws the highest digit held, so a digit left held by
# mistake shows instead of every lower one.
# - Wayland: keys typed with wtype, whose keyboard goes away right after each key (its release
#   and a focus loss arrive together): 7 down to 1 each show a cloud type of their own, and 2
#   then shows the start's picture again.
# - X, under a window manager: 4, another window activated, the demo activated again, then 1
#   shows type 1; and S held while the focus goes away and comes back keeps stepping the
#   layers until it is let go.
set -euo pipefail
bin="$1"
[ "${E2E_SESSION:-x11}" = wayland ] || export E2E_WM=openbox
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
title="$DEMO_TITLE"

start_display 1024x768
cd "$bin"
./clouds 2>"$E2E_TMP/err" &
E2E_PID=$!
focus_window "$(wait_window '^Video!$')"
keys n
win="$(wait_window "^$title\$")"
focus_window "$win"
eval "$(window_geometry "$win")"
pixels=$((WIDTH * HEIGHT))
mouse_to $((X + WIDTH - 10)) $((Y + HEIGHT - 10)) # out of the way of the clouds

# Whether two pictures of the window show the same (a scene redrawn unchanged is identical).
same() {
  awk -v d="$(difference "$1" "$2" "$pixels")" 'BEGIN { exit !(d < 0.001) }'
}

if [ "$E2E_SESSION" = wayland ]; then
  # wtype's keyboard is new each time: a key sent before the program has taken its keymap
  # would be lost, hence the pause before each.
  type_key() { wtype -s 700 "$1"; }
  settled_shot "$win" "$E2E_TMP/type2.png" # the start: type 2
  shots=("$E2E_TMP/type2.png")
  for t in 7 6 5 4 3 1; do
    echo "-- $t" >&2
    type_key "$t"
    settled_shot "$win" "$E2E_TMP/type$t.png"
    for other in "${shots[@]}"; do
      ! same "$E2E_TMP/type$t.png" "$other" ||
        fail "after $t the window shows what it showed for $(basename "$other" .png): a key stayed held"
    done
    shots+=("$E2E_TMP/type$t.png")
  done
  echo "-- 2 again" >&2
  type_key 2
  settled_shot "$win" "$E2E_TMP/again2.png"
  same "$E2E_TMP/again2.png" "$E2E_TMP/type2.png" ||
    fail "2 after the others does not show type 2 again: a key stayed held"
else
  # Another window to take the focus, as a person clicks elsewhere and back.
  mkfifo "$E2E_TMP/other.in"
  exec {other_in}<>"$E2E_TMP/other.in"
  "$bin/input_probe" "Another window" <&"$other_in" >/dev/null 2>"$E2E_TMP/other.err" &
  other_pid=$!
  trap 'stop_process "$other_pid"; e2e_cleanup' EXIT
  other="$(wait_window '^Another window$')"
  away_and_back() {
    focus_window "$other"
    focus_window "$win"
  }

  echo "-- 4, away and back, 1" >&2
  keys 1
  settled_shot "$win" "$E2E_TMP/type1.png"
  keys 4
  settled_shot "$win" "$E2E_TMP/type4.png"
  ! same "$E2E_TMP/type4.png" "$E2E_TMP/type1.png" || fail "4 did not change the cloud type"
  away_and_back
  keys 1
  settled_shot "$win" "$E2E_TMP/again1.png"
  same "$E2E_TMP/again1.png" "$E2E_TMP/type1.png" ||
    fail "1 after 4 and a change of focus does not show type 1: 4 stayed held"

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

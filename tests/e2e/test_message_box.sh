#!/usr/bin/env bash
# The platform's message box as a person meets it, under X or natively on Wayland: it appears with its caption as
# its title, keys and clicks answer it as the system's boxes do, the program's other window
# gets none of the input made while it is up, and a close request or Ctrl+C leaves neither
# window nor process behind.
set -euo pipefail
bin="$1"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_display 1024x768

yes_no=0x24 # MB_YESNO | MB_ICONQUESTION
ok=0x10     # MB_OK | MB_ICONERROR
caption="Prova"

# Shows a box and gives it the keyboard; sets pid and box.
show_box() {
  local style="$1"
  shift
  "$bin/box_probe" "$style" "$caption" "Settare lo schermo intero?  " "$@" \
    >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
  pid=$!
  box="$(wait_window "^$caption\$")"
  focus_window "$box"
}

# The box answered as expected, the program went on and ended, the box is gone.
expect_answer() {
  local want="$1" what="$2"
  expect_exit_zero "$pid" 30
  [ "$(grep -E '^[0-9]+$' "$E2E_TMP/out" | tail -n 1)" = "$want" ] ||
    fail "$what: the answer is '$(cat "$E2E_TMP/out")', not $want"
  [ -z "$(find_windows "^$caption\$")" ] || fail "$what: the box is still there"
  if grep -q "Reason:" "$E2E_TMP/err"; then fail "$what: no box was shown: $(cat "$E2E_TMP/err")"; fi
}

# The box is still up a while after input that must not answer it.
expect_still_up() {
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "$1: the box was answered"
  [ -n "$(find_windows "^$caption\$")" ] || fail "$1: the box went away"
}

echo "-- keys" >&2
# Each: style, the answer (IDOK 1, IDYES 6, IDNO 7), the keys in order.
while read -r style want keys; do
  show_box "$style"
  # shellcheck disable=SC2086
  keys $keys
  expect_answer "$want" "keys '$keys'"
done <<EOF2
$yes_no 6 y
$yes_no 7 n
$yes_no 6 Return
$yes_no 7 Tab Return
$yes_no 6 Tab Tab Return
$yes_no 7 shift+Tab Return
$yes_no 7 Right Return
$yes_no 6 Right Left Return
$yes_no 7 Down space
$ok 1 o
$ok 1 Return
$ok 1 Escape
EOF2

echo "-- Escape does nothing in a Yes/No box" >&2
show_box "$yes_no"
keys Escape
expect_still_up "Escape"
keys n
expect_answer 7 "N after Escape"

echo "-- clicks" >&2
# The buttons stand right-aligned along the bottom: at least 80 pixels wide, 8 apart, 12
# from the right edge, their middles about 24 above the bottom edge.
click_in_box() {
  eval "$(window_geometry "$box")"
  mouse_to $((X + WIDTH - $1)) $((Y + HEIGHT - 24))
  mouse_click 1
}
show_box "$yes_no"
click_in_box 52 # No
expect_answer 7 "a click on No"
show_box "$yes_no"
eval "$(window_geometry "$box")"
# Pressed on No but let go over the text: no answer, as with the system's buttons.
mouse_to $((X + WIDTH - 52)) $((Y + HEIGHT - 24))
mouse_down 1
mouse_to $((X + 60)) $((Y + 20))
mouse_up 1
expect_still_up "a press moved off No"
click_in_box 140 # Yes
expect_answer 6 "a click on Yes"
show_box "$ok"
click_in_box 52
expect_answer 1 "a click on OK"

echo "-- the caption is the title, with its Windows-1252 letters" >&2
"$bin/box_probe" "$ok" $'Qualit\xe0' "x" >"$E2E_TMP/out" 2>&1 &
pid=$!
box="$(wait_window '^Qualità$')"
focus_window "$box"
keys Return
expect_exit_zero "$pid" 30

echo "-- Ctrl+C and the session's end take the box down; the program ends with 0" >&2
# With job control on, the program hears SIGINT as it does in a terminal (a script's
# background jobs would ignore it).
set -m
for signal in INT TERM; do
  show_box "$yes_no"
  kill -s "$signal" "$pid"
  expect_exit_zero "$pid" 30
  wait_window_gone "^$caption\$"
  [ ! -s "$E2E_TMP/out" ] || fail "SIG$signal: the box was answered: $(cat "$E2E_TMP/out")"
done
set +m

if [ "$E2E_SESSION" = wayland ]; then
  echo "-- the compositor's close request: No, or OK" >&2
  show_box "$yes_no"
  close_window "$box"
  expect_answer 7 "closing a Yes/No box"
  show_box "$ok"
  close_window "$box"
  expect_answer 1 "closing an OK box"
elif [ "$E2E_WM" != none ]; then
  echo "-- the window manager's close (Alt+F4): No, or OK" >&2
  show_box "$yes_no"
  xdotool key alt+F4
  expect_answer 7 "closing a Yes/No box"
  show_box "$ok"
  xdotool key alt+F4
  expect_answer 1 "closing an OK box"
fi
# Last: it needs the program's own window on the screen, and on Wayland a window that
# nothing draws into is shown only once the platform gives it a picture of its own.
echo "-- the program's window gets none of the input made while the box is up" >&2
show_box "$yes_no" window
owner="$(wait_window '^Probe window$')"
focus_window "$owner"
keys a b c
mouse_to_window "$owner" 50 50
mouse_click 1
focus_window "$box"
keys n
expect_answer 7 "the box over a window"
if grep -E "^WM_(KEY|CHAR|LBUTTON|MOUSEMOVE)" "$E2E_TMP/out"; then
  fail "input made while the box was up reached the program's window"
fi

echo "ok"

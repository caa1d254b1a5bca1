#!/usr/bin/env bash
# Input as a person gives it, for the tests that need the X display's own input:
#   x_input.sh xdotool ARGS...        runs xdotool with these arguments
#   x_input.sh keys-to TITLE KEYS...  waits (up to 30 s) for a mapped window of that title,
#                                     gives it the keyboard and presses the keys in turn
#   x_input.sh activate TITLE         gives the keyboard to the mapped window of that title
#   x_input.sh autorepeat on|off      switches the display's key auto-repeat
#   x_input.sh foreign-window TITLE   opens a window of another program (xmessage) with that
#                                     title and waits for it; it lasts as long as the display
# With --done FILE first, the exit code is also written to FILE at the end (a Windows
# program under Wine cannot wait for a Linux program it started, but can watch for a file).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
if [ "${1:-}" = --done ]; then
  done_file="$2"
  shift 2
  trap 'status=$?; e2e_cleanup; echo "$status" >"$done_file.part" && mv "$done_file.part" "$done_file"' EXIT
fi

case "${1:-}" in
xdotool)
  shift
  xdotool "$@"
  ;;
keys-to)
  title="$2"
  shift 2
  win="$(wait_window "^$title\$")"
  focus_window "$win"
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.3 # a person's pace: each key is seen before the next
  done
  ;;
activate)
  focus_window "$(wait_window "^$2\$")"
  ;;
autorepeat)
  xset r "$2"
  ;;
foreign-window)
  setsid xmessage -title "$2" -geometry 200x80+700+600 "$2" </dev/null >/dev/null 2>&1 &
  wait_window "^$2\$" >/dev/null
  ;;
*)
  echo "usage: x_input.sh xdotool ARGS... | keys-to TITLE KEYS... | activate TITLE | autorepeat on|off | foreign-window TITLE" >&2
  exit 2
  ;;
esac

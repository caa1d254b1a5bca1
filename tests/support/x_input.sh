#!/usr/bin/env bash
# Input as a person gives it, for the tests that need the display's own input, on the X
# display or on the Wayland session (E2E_SESSION=wayland) that the test's runner started:
#   x_input.sh xdotool ARGS...        runs xdotool with these arguments; on Wayland the same
#                                     commands (mousemove X Y, mousedown/mouseup/click B,
#                                     key/keydown/keyup K, sleep S, getmouselocation) go to
#                                     wl_input's virtual pointer and keyboard, in one go
#   x_input.sh keys-to TITLE KEYS...  waits (up to 30 s) for a mapped window of that title,
#                                     gives it the keyboard and presses the keys in turn
#   x_input.sh place TITLE X Y        on Wayland, has the compositor put the window of that
#                                     title at (X, Y), where an X program puts its own
# and on the X display only:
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

# xdotool's commands as one line of wl_input's.
wayland_commands() {
  local line="" command
  while [ $# -gt 0 ]; do
    case "$1" in
      mousemove) command="move $2 $3" && shift 3 ;;
      mousedown) command="down $2" && shift 2 ;;
      mouseup) command="up $2" && shift 2 ;;
      click) command="click $2" && shift 2 ;;
      key | keydown | keyup | sleep) command="$1 $2" && shift 2 ;;
      getmouselocation) command="sleep 0" && shift ;;
      *)
        echo "x_input.sh: xdotool's '$1' has no Wayland counterpart here" >&2
        exit 2
        ;;
    esac
    line="${line:+$line; }$command"
  done
  echo "$line"
}

case "${1:-}" in
xdotool)
  shift
  if [ "$E2E_SESSION" = wayland ]; then
    if [ "$1" = sleep ] && [ $# -eq 2 ]; then
      sleep "$2" # nothing for the compositor
    else
      wl_input "$(wayland_commands "$@")"
    fi
  else
    xdotool "$@"
  fi
  ;;
place)
  # Only a Wayland compositor places windows; an X window stands where its program put it.
  if [ "$E2E_SESSION" = wayland ]; then
    win="$(wait_window "^$2\$")"
    swaymsg "[con_id=$win] move absolute position $3 $4" >/dev/null
  fi
  ;;
keys-to)
  title="$2"
  shift 2
  win="$(wait_window "^$title\$")"
  focus_window "$win"
  for key in "$@"; do
    keys "$key"
    sleep 0.2 # a person's pace: each key is seen before the next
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
  echo "usage: x_input.sh xdotool ARGS... | keys-to TITLE KEYS... | place TITLE X Y |" \
    "activate TITLE | autorepeat on|off | foreign-window TITLE" >&2
  exit 2
  ;;
esac

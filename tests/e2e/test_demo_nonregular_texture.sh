#!/usr/bin/env bash
# A FIFO, a socket or a device (through a symbolic link) named CloudsParticles4.tga where
# the demo looks for its texture: the demo treats it as a missing texture, opens its
# window, and Escape still ends it at once with exit code 0. (Reading such a file would
# wait for ever, and the window would stop answering.)
set -euo pipefail
bin="$(cd "$1" && pwd)"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
title="$DEMO_TITLE"
quick_exit=15 # seconds from Escape to the end of the process, on a loaded machine

# A demo stuck in open() answers no signal but SIGKILL; never leave one behind.
pid=""
trap 'if [ -n "$pid" ]; then kill -9 "$pid" 2>/dev/null || true; fi; e2e_cleanup' EXIT

start_xvfb 1024x768
for kind in fifo socket device; do
  dir="$E2E_TMP/$kind"
  mkdir -p "$dir"
  texture="$dir/CloudsParticles4.tga"
  case $kind in
  fifo) mkfifo "$texture" ;;
  socket) perl -MSocket -e 'socket(S, PF_UNIX, SOCK_STREAM, 0) && bind(S, pack_sockaddr_un($ARGV[0])) or die "$!\n"' "$texture" ;;
  device) ln -s /dev/zero "$texture" ;;
  esac

  (cd "$dir" && exec "$bin/clouds") 2>"$E2E_TMP/$kind.err" &
  pid=$!
  box="$(wait_window '^Video!$')"
  focus_window "$box"
  xdotool key n # No: a window
  win="$(wait_window "^$title\$")"
  eval "$(window_geometry "$win")"
  [ "$WIDTH" -eq 800 ] && [ "$HEIGHT" -eq 600 ] || fail "$kind: window is ${WIDTH}x${HEIGHT}"
  focus_window "$win"
  xdotool key Escape
  echo "$kind: Escape pressed"
  expect_exit_zero "$pid" "$quick_exit"
  pid=""
  [ -z "$(find_windows '^ERROR$')" ] || fail "$kind: a message box was shown for it"
  echo "$kind: window shown, ended on Escape"
done
echo "ok"

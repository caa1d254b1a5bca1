#!/usr/bin/env bash
# The demo on a display where it cannot start (an X server without GLX: no GL context): the
# question, then the box captioned "Error", and the system's reason on standard error once
# it is answered. OK ends the demo with exit code 1, and so does the end of the session
# while that box is up: a start that failed never ends with 0, which a launcher or a script
# would take for success.
set -euo pipefail
bin="$1"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

E2E_XVFB_ARGS="-extension GLX" start_xvfb 1024x768
cd "$bin"

# Waits for the demo to end and checks that it ended with exit code 1.
expect_exit_one() { # what
  local rc
  for _ in $(seq 1 300); do
    if ! kill -0 "$E2E_PID" 2>/dev/null; then
      rc=0
      wait "$E2E_PID" || rc=$?
      [ "$rc" -eq 1 ] || fail "$1: exit code $rc, not 1"
      return 0
    fi
    sleep 0.1
  done
  fail "$1: the demo did not end"
}

for ending in ok session; do
  echo "-- the failure's box, ended by: $ending" >&2
  ./clouds 2>"$E2E_TMP/err" &
  E2E_PID=$!
  box="$(wait_window '^Video!$')"
  focus_window "$box"
  xdotool key n
  box="$(wait_window '^Error$')"
  sleep 0.5
  kill -0 "$E2E_PID" 2>/dev/null || fail "the demo did not wait for its box to be answered"
  if [ "$ending" = ok ]; then
    focus_window "$box"
    xdotool key o
    expect_exit_one "OK"
    grep -q "^Reason: .*GLX" "$E2E_TMP/err" || fail "no reason after the box: $(cat "$E2E_TMP/err")"
  else
    kill -TERM "$E2E_PID"
    expect_exit_one "the end of the session"
  fi
  # The box was shown, so its text did not go to standard error.
  if grep -q "^Error: " "$E2E_TMP/err"; then fail "the box's text went to standard error"; fi
done
echo "ok"

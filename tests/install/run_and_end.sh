#!/usr/bin/env bash
# Runs a windowed program of the library on SDL's offscreen driver until its GL context is
# up and it has drawn for a moment, then ends it as the end of a session does (SIGTERM,
# which reaches its window as a close request, like the close box): it must still be
# running then, and end with exit code 0.
#   run_and_end.sh PROGRAM [ARGS...]      (started in the current folder)
set -euo pipefail
export SDL_VIDEODRIVER=offscreen
name=$(basename "$1")
"$@" &
pid=$!
ready=""
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  # Mesa's driver is loaded once the GL context exists.
  if grep -qE '_dri\.so|libgallium' "/proc/$pid/maps" 2>/dev/null; then
    ready=1
    break
  fi
  sleep 0.1
done
if [ -z "$ready" ]; then
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
    echo "run_and_end: $name made no GL context within 30 s" >&2
  else
    rc=0
    wait "$pid" || rc=$?
    echo "run_and_end: $name ended by itself, exit code $rc, before its window was up" >&2
  fi
  exit 1
fi
sleep 1
kill -0 "$pid" 2>/dev/null || { echo "run_and_end: $name ended by itself" >&2; exit 1; }
kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || { echo "run_and_end: $name ended with exit code $rc after the close request" >&2; exit 1; }
echo "run_and_end: $name ran and ended with exit code 0 when asked to close"

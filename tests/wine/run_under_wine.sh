#!/usr/bin/env bash
# Runs a Windows program under Wine with a private Wine prefix and a private X display, both
# made on first use and shared by every later run until --stop:
#   run_under_wine.sh PROGRAM.exe [ARGS...]   run it (exit code is the program's)
#   run_under_wine.sh --start                 make the prefix and display now
#   run_under_wine.sh --env                   print the environment to run programs in
#   run_under_wine.sh --stop                  end the display and the prefix's wineserver
# The state lives in $LUMORA_WINE_HOME (default: a folder of this user's under the temporary
# folder). CMake uses this script as the cross-compiling emulator, so CTest runs the
# Windows test programs through it.
set -euo pipefail

home="${LUMORA_WINE_HOME:-${TMPDIR:-/tmp}/lumora-wine-$(id -u)}"
mkdir -p "$home"
home="$(cd "$home" && pwd)"
export WINEPREFIX="$home/prefix"
export WINEARCH=win64
# No Mono or Gecko installers: nothing here needs .NET or a browser engine.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"

die() {
  echo "run_under_wine: $*" >&2
  exit 1
}

display_alive() {
  local pid
  pid="$(cat "$home/xvfb.pid" 2>/dev/null)" || return 1
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null &&
    grep -q Xvfb "/proc/$pid/cmdline" 2>/dev/null &&
    DISPLAY=":$(cat "$home/display")" xdpyinfo >/dev/null 2>&1
}

# A display of our own, on a number Xvfb picks itself, detached from the caller's output
# so that nothing waiting for that output waits for the display.
start_display() {
  command -v Xvfb >/dev/null || die "Xvfb is missing (Debian: xvfb)"
  rm -f "$home/display"
  setsid Xvfb -displayfd 3 -screen 0 "${LUMORA_WINE_SCREEN:-1280x1024}x24" -nolisten tcp \
    3>"$home/display" 9>&- </dev/null >"$home/xvfb.log" 2>&1 &
  echo $! >"$home/xvfb.pid"
  for _ in $(seq 1 100); do
    [ -s "$home/display" ] && break
    sleep 0.1
  done
  [ -s "$home/display" ] || die "Xvfb did not start: $(cat "$home/xvfb.log")"
  for _ in $(seq 1 50); do
    DISPLAY=":$(cat "$home/display")" xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  die "Xvfb on :$(cat "$home/display") does not answer"
}

# The prefix's server and its first programs start here with their output in a log, for
# the same reason; later programs find them running.
start_prefix() {
  command -v wine >/dev/null || die "Wine is missing (Debian: wine wine64; see scripts/install-deps.sh --windows)"
  if [ ! -f "$home/prefix.ready" ]; then
    rm -rf "$WINEPREFIX"
    setsid wineboot -i 9>&- </dev/null >>"$home/wine.log" 2>&1 ||
      die "wineboot failed: $(tail -n 5 "$home/wine.log")"
    # Windows draw their own frames, as on a desktop without a window manager, whether the
    # display has one or not: the same geometry everywhere, and no waiting on a manager to
    # confirm that a closed box is gone.
    setsid wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f 9>&- </dev/null \
      >>"$home/wine.log" 2>&1 || die "the prefix's settings cannot be written"
    # A program that crashes ends with its report on standard error instead of waiting in a
    # dialog for a person.
    setsid wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
      9>&- </dev/null >>"$home/wine.log" 2>&1 || die "the prefix's settings cannot be written"
    touch "$home/prefix.ready"
  fi
  # The server, the desktop and the services are kept running between programs, so that
  # each starts at once; a first program starts them, with its output in the log.
  setsid wineserver -p 9>&- </dev/null >>"$home/wine.log" 2>&1 || true
  setsid wine cmd /c exit 9>&- </dev/null >>"$home/wine.log" 2>&1 || die "Wine does not start: $(tail -n 5 "$home/wine.log")"
}

start() {
  exec 9>"$home/lock"
  flock 9
  display_alive || start_display
  export DISPLAY=":$(cat "$home/display")"
  start_prefix
  flock -u 9
}

stop() {
  exec 9>"$home/lock"
  flock 9
  wineserver -k 2>/dev/null || true
  if display_alive; then
    kill "$(cat "$home/xvfb.pid")" 2>/dev/null || true
  fi
  rm -f "$home/xvfb.pid" "$home/display"
}

case "${1:-}" in
"") die "usage: run_under_wine.sh PROGRAM.exe [ARGS...] | --start | --env | --stop" ;;
--start) start ;;
--stop) stop ;;
--env)
  start
  printf 'export WINEPREFIX=%q WINEARCH=win64 WINEDLLOVERRIDES=%q WINEDEBUG=%q DISPLAY=%q\n' \
    "$WINEPREFIX" "$WINEDLLOVERRIDES" "$WINEDEBUG" "$DISPLAY"
  ;;
*)
  start
  exec wine "$@"
  ;;
esac

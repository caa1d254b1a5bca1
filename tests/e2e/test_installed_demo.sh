#!/usr/bin/env bash
# The installed demo as a user starts it: the `clouds` launcher on PATH, from /tmp, in an
# installation that was moved after installing, draws the same textured clouds as the
# program started from its data folder; the program started elsewhere without the launcher
# finds no texture and draws something else, so the comparison can tell the two apart.
# Given an installed prefix (/usr for the Debian packages), that installation is used as it
# is instead.
# Usage: test_installed_demo.sh PROGRAM_DIR BUILD_DIR [INSTALLED_PREFIX]
set -euo pipefail
build="$(cd "$2" && pwd)"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
title_re='^Generazione di nubi - 1/7 selezione tipo di nube - S cambia nube$'

if [ -n "${3:-}" ]; then
  prefix="$3"
else
  cmake --install "$build" --prefix "$E2E_TMP/installed" >"$E2E_TMP/install.log" 2>&1 ||
    { cat "$E2E_TMP/install.log" >&2; fail "cmake --install failed"; }
  # Everything it needs is found relative to the installation itself.
  mv "$E2E_TMP/installed" "$E2E_TMP/moved"
  prefix="$E2E_TMP/moved"
fi
[ -x "$prefix/bin/clouds" ] || fail "no launcher bin/clouds"
[ -x "$prefix/libexec/lumora/clouds" ] || fail "no program libexec/lumora/clouds"

start_xvfb 1024x768
mkdir -p "$E2E_TMP/elsewhere"

# Starts a command in a folder, answers the start-up question with No when it is asked
# (without one, the demo runs full screen), and leaves a settled picture of its window.
picture_of() { # folder out.png command...
  local folder="$1" out="$2" pid win box
  shift 2
  (cd "$folder" && exec "$@") 2>"$out.err" &
  pid=$!
  win="$(wait_window "^Video!\$|$title_re")" || { cat "$out.err" >&2; fail "no window from $*"; }
  # Answer No while the question is up: a key sent while the box is still being mapped
  # can be lost on a loaded machine, so press again rather than wait for ever.
  for _ in $(seq 1 30); do
    box="$(find_windows '^Video!$' | head -n 1)"
    [ -z "$box" ] && break
    focus_window "$box"
    xdotool key n
    sleep 1
  done
  win="$(wait_window "$title_re")" || { cat "$out.err" >&2; fail "no demo window from $*"; }
  xdotool mousemove 1020 760 # the pointer out of the picture
  settled_shot "$win" "$out"
  focus_window "$win"
  xdotool key Escape
  expect_exit_zero "$pid" 30
}

picture_of "$prefix/share/lumora" "$E2E_TMP/from-data.png" "$prefix/libexec/lumora/clouds"
picture_of /tmp "$E2E_TMP/launcher.png" env PATH="$prefix/bin:$PATH" clouds
picture_of "$E2E_TMP/elsewhere" "$E2E_TMP/no-texture.png" "$prefix/libexec/lumora/clouds"

pixels="$(identify -format '%[fx:w*h]' "$E2E_TMP/from-data.png")"
same="$(difference "$E2E_TMP/from-data.png" "$E2E_TMP/launcher.png" "$pixels")"
awk -v d="$same" 'BEGIN { exit !(d < 0.001) }' ||
  fail "the launcher's picture differs from the data folder's by $same"
apart="$(difference "$E2E_TMP/from-data.png" "$E2E_TMP/no-texture.png" "$pixels")"
awk -v d="$apart" 'BEGIN { exit !(d > 0.02) }' ||
  fail "without its texture the demo draws the same picture ($apart apart): the comparison proves nothing"
echo "ok: launcher and data folder agree ($same apart); untextured differs by $apart"

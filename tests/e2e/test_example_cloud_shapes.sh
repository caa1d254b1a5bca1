#!/usr/bin/env bash
# The cloud-shapes example under X or natively on Wayland, as a person uses it: textured clouds over the sky, Space
# seeding the next shape, a digit choosing the cloud type, an arrow held spinning the cloud,
# Escape ending it with exit code 0; and a sprite sheet that is not there refused with its
# reason before any window opens.
set -euo pipefail
bin="$(cd "$1" && pwd)"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
title="Lumora cloud shapes"
sky="120 186 255"

# A missing sprite sheet: a message naming it, exit code 1, no window.
rc=0
"$bin/cloud_shapes" "$E2E_TMP/none.tga" 2>"$E2E_TMP/missing.err" || rc=$?
[ "$rc" -eq 1 ] || fail "a missing sprite sheet ended with code $rc, not 1"
grep -q "no sprite sheet at $E2E_TMP/none.tga" "$E2E_TMP/missing.err" ||
  fail "no reason given for the missing sprite sheet: $(cat "$E2E_TMP/missing.err")"

start_display 1024x768
# From another folder: the program finds the sprite sheet by its own path.
cd "$E2E_TMP"
"$bin/cloud_shapes" 2>"$E2E_TMP/err.txt" &
pid=$!
win="$(wait_window "^$title - tower \\(type 2\\)\$")" ||
  { cat "$E2E_TMP/err.txt" >&2; fail "no window from cloud_shapes"; }
eval "$(window_geometry "$win")"
[ "$WIDTH" -eq 640 ] && [ "$HEIGHT" -eq 480 ] || fail "window is ${WIDTH}x${HEIGHT}"
convert -size "${WIDTH}x${HEIGHT}" "xc:rgb(${sky// /,})" "$E2E_TMP/sky.png"

# Fraction of the window's pixels that are not the sky.
cloud_cover() {
  difference "$1" "$E2E_TMP/sky.png" $((WIDTH * HEIGHT))
}
# Waits (up to 30 s: a sanitizer build on a busy machine draws a few frames a second)
# until a new picture of the window differs from an old one by more than a fraction.
wait_change() { # old new what
  local d=0 deadline=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$deadline" ]; do
    window_shot "$win" "$2"
    d="$(difference "$1" "$2" $((WIDTH * HEIGHT)))"
    awk -v d="$d" 'BEGIN { exit !(d > 0.02) }' && return 0
    sleep 0.1
  done
  fail "$3 did not change the picture (changed: $d)"
}

# The first frames come once the layer is seeded; until then the window is mapped but not
# yet drawn into (black), which must not be taken for a cloud covering it: wait for the sky.
cover=0
corner=""
for _ in $(seq 1 50); do
  window_shot "$win" "$E2E_TMP/tower.png"
  corner="$(pixel "$E2E_TMP/tower.png" 3 3)"
  cover="$(cloud_cover "$E2E_TMP/tower.png")"
  near "$corner" "$sky" 3 && awk -v c="$cover" 'BEGIN { exit !(c > 0.03) }' && break
  sleep 0.1
done
near "$corner" "$sky" 3 || fail "the corner shows '$corner', not the sky"
awk -v c="$cover" 'BEGIN { exit !(c > 0.03 && c < 0.6) }' ||
  fail "the tower covers $cover of the window"

focus_window "$win"
keys space
wait_window "^$title - sheet \\(type 2\\)\$" >/dev/null
wait_change "$E2E_TMP/tower.png" "$E2E_TMP/sheet.png" "Space"

keys 1
wait_window "^$title - sheet \\(type 1\\)\$" >/dev/null
wait_change "$E2E_TMP/sheet.png" "$E2E_TMP/type1.png" "key 1"

# The cloud turns a step a frame while the arrow is down: held, as a person holds it, until
# it has visibly turned, however few frames a second the machine gives.
key_down Right
wait_change "$E2E_TMP/type1.png" "$E2E_TMP/spun.png" "holding Right"
key_up Right

keys Escape
expect_exit_zero "$pid" 30
echo "ok"

#!/usr/bin/env bash
# The image-button example under X or natively on Wayland, driven as a person would: the buttons' shapes over the
# GL scene, the hover and pressed pictures under the pointer, clicks reaching the program
# (standard output and title), a press dragged off a button doing nothing, Escape, exit 0.
# With IMAGE_BUTTONS_SHOTS=<folder> it also leaves a picture of three states there.
# test_image_buttons.sh BIN [windows]: the Linux program, or the Windows one under Wine.
set -euo pipefail
bin="$(cd "$1" && pwd)"
platform="${2:-linux}"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
title="Lumora image buttons"
pictures="$bin/image_buttons"

# Button name, top-left corner in the client area, and a point inside its shape and one
# outside it (in the picture's own coordinates).
declare -A left=([circle]=24 [star]=24 [arrow]=12)
declare -A top=([circle]=24 [star]=116 [arrow]=208)
declare -A inside=([circle]="36 36" [star]="36 40" [arrow]="30 28")
declare -A outside=([circle]="3 3" [star]="4 60" [arrow]="90 4")
declare -A id=([circle]=1 [star]=2 [arrow]=3)

# Run from another folder: the program finds its pictures beside itself.
if [ "$platform" = windows ]; then
  use_wine_display
  cd "$E2E_TMP"
  start_windows_program "$bin/image_buttons.exe"
  pid=$E2E_PID
  win="$(wait_window "^$title\$")"
  eval "$(windows_rect "$bin" "$title")"
  [ "$OUTER_W" -eq 640 ] && [ "$OUTER_H" -eq 480 ] || fail "window is ${OUTER_W}x${OUTER_H}"
  # The client area's corner, and the frame's sizes: a button is made at the fixed offsets
  # of a frame (3, 19) from its place and moves by them against the outer rectangle, so
  # it lands its place plus the real frame's sizes into the client area.
  wx=$CLIENT_X
  wy=$CLIENT_Y
  dx=$((CLIENT_X - OUTER_X))
  dy=$((CLIENT_Y - OUTER_Y))
else
  start_display 1024x768
  cd "$E2E_TMP"
  "$bin/image_buttons_example" >"$E2E_TMP/out.txt" 2>"$E2E_TMP/err.txt" &
  pid=$!
  win="$(wait_window "^$title\$")"
  eval "$(window_geometry "$win")"
  [ "$WIDTH" -eq 640 ] && [ "$HEIGHT" -eq 480 ] || fail "window is ${WIDTH}x${HEIGHT}"
  wx=$X
  wy=$Y
  dx=0 # no window manager, no frame: the outer rectangle is the client area
  dy=0
fi

# Screen point of a point given in a button's picture coordinates.
at() { # name px py
  echo "$((wx + dx + ${left[$1]} + $2)) $((wy + dy + ${top[$1]} + $3))"
}

# Wine 8 shows nothing of what GDI paints into a child of a window drawn with OpenGL, where
# Windows shows it (the parent's WS_CLIPCHILDREN leaves the children's area to them): under
# Wine a button shows only its shape, the scene hidden inside its outline.
pictures_shown=yes
[ "$platform" = windows ] && pictures_shown=""

# The screenshot shows the picture's own pixel at a point of a button.
expect_picture() { # shot name state px py
  local shot="$1" name="$2" state="$3" px="$4" py="$5" got want
  read -r sx sy <<<"$(at "$name" "$px" "$py")"
  got="$(pixel "$shot" "$sx" "$sy")"
  if [ -z "$pictures_shown" ]; then
    near "$got" "$background" 2 && fail "$name at $px,$py shows the scene inside its outline"
    return 0
  fi
  want="$(pixel "$pictures/$name$state.BMP" "$px" "$py")"
  near "$got" "$want" 2 || fail "$name at $px,$py shows '$got', not its $state picture's '$want'"
}

# The scene shows through: the pixel is the background's, not the picture's magenta.
expect_scene() { # shot name px py
  local got
  read -r sx sy <<<"$(at "$2" "$3" "$4")"
  got="$(pixel "$1" "$sx" "$sy")"
  near "$got" "$background" 2 || fail "$2 at $3,$4 shows '$got', not the scene '$background'"
}

# Takes screenshots until a button shows the given picture at a point (the program may be
# slow on a busy machine), up to about 6 s; the last one is kept for further checks.
shot_showing() { # shot name state px py
  if [ -z "$pictures_shown" ]; then
    sleep 1
    screenshot "$1"
    return 0
  fi
  for _ in $(seq 1 20); do
    screenshot "$1"
    read -r sx sy <<<"$(at "$2" "$4" "$5")"
    near "$(pixel "$1" "$sx" "$sy")" "$(pixel "$pictures/$2$3.BMP" "$4" "$5")" 2 && return 0
    sleep 0.3
  done
  return 0 # expect_picture reports what is shown instead
}

# The window's title becomes the given one within about 3 s.
expect_title() {
  for _ in $(seq 1 30); do
    [ "$(window_title "$win")" = "$1" ] && return 0
    sleep 0.1
  done
  fail "title is '$(window_title "$win")', not '$1'"
}

# On Wayland the pointer's picture is part of the screen's (X screenshots leave it out): the
# pointer rests a little right of and below the point looked at, as the picture hangs from
# its tip.
pointer_offset=0
[ "${E2E_SESSION:-x11}" != wayland ] || pointer_offset=4
pointer() { # name px py
  read -r sx sy <<<"$(at "$1" "$2" "$3")"
  mouse_to $((sx + pointer_offset)) $((sy + pointer_offset))
  sleep 0.3
}

# What the program printed (a Windows program ends its lines with CR LF).
printed() { tr -d '\r' <"$E2E_TMP/out.txt"; }
clicks() { printed | grep -c '^button [0-9] clicked$' || true; }

# Waits up to about 6 s for the program to have reported n clicks.
wait_clicks() {
  for _ in $(seq 1 30); do
    [ "$(clicks)" -ge "$1" ] && return 0
    sleep 0.2
  done
}

mouse_to $((wx + 560)) $((wy + 420)) # away from the buttons
shot_showing "$E2E_TMP/normal.png" arrow N ${inside[arrow]}
background="$(pixel "$E2E_TMP/normal.png" $((wx + 5)) $((wy + 440)))"
for name in circle star arrow; do
  expect_picture "$E2E_TMP/normal.png" "$name" N ${inside[$name]}
  expect_scene "$E2E_TMP/normal.png" "$name" ${outside[$name]}
done

# Hover: the pointer over the circle shows its hover picture; the others stay normal.
pointer circle ${inside[circle]}
shot_showing "$E2E_TMP/hover.png" circle H ${inside[circle]}
expect_picture "$E2E_TMP/hover.png" circle H ${inside[circle]}
expect_scene "$E2E_TMP/hover.png" circle ${outside[circle]}
expect_picture "$E2E_TMP/hover.png" star N ${inside[star]}

# Pressed: the left button held on the star.
pointer star ${inside[star]}
mouse_down 1
shot_showing "$E2E_TMP/pressed.png" star P ${inside[star]}
expect_picture "$E2E_TMP/pressed.png" star P ${inside[star]}
expect_picture "$E2E_TMP/pressed.png" circle N ${inside[circle]}
mouse_up 1
wait_clicks 1
[ "$(clicks)" -eq 1 ] || fail "after one click the program printed: $(printed)"
printed | tail -n 1 | grep -qx 'button 2 clicked' || fail "the star's click was not reported"
expect_title "$title - star clicked (1 click)"

# Each button reports its own id.
n=1
for name in circle arrow; do
  pointer "$name" ${inside[$name]}
  mouse_click 1
  wait_clicks $((++n))
  printed | tail -n 1 | grep -qx "button ${id[$name]} clicked" ||
    fail "the $name's click was not reported: $(printed)"
done
expect_title "$title - arrow clicked (3 clicks)"

# A click outside a shape, in its rectangle, belongs to the scene; a press dragged off a
# button and released elsewhere is no click.
pointer circle ${outside[circle]}
mouse_click 1
pointer circle ${inside[circle]}
mouse_down 1
sleep 0.3
mouse_to $((wx + 300)) $((wy + 400))
sleep 0.3
mouse_up 1
shot_showing "$E2E_TMP/after.png" circle N ${inside[circle]}
sleep 0.5
[ "$(clicks)" -eq 3 ] || fail "stray clicks were reported: $(printed)"
expect_picture "$E2E_TMP/after.png" circle N ${inside[circle]}

if [ -n "${IMAGE_BUTTONS_SHOTS:-}" ]; then
  crops=()
  for shot in normal hover pressed; do
    convert "$E2E_TMP/$shot.png" -crop "330x300+$wx+$wy" +repage "$E2E_TMP/crop-$shot.png"
    crops+=("$E2E_TMP/crop-$shot.png")
  done
  mkdir -p "$IMAGE_BUTTONS_SHOTS"
  montage "${crops[@]}" -tile 3x1 -geometry +4+0 -background white \
    "$IMAGE_BUTTONS_SHOTS/image-buttons.png"
fi

focus_window "$win"
keys Escape
expect_exit_zero "$pid" 30
[ ! -s "$E2E_TMP/err.txt" ] || fail "the program wrote to standard error: $(cat "$E2E_TMP/err.txt")"
echo "ok"

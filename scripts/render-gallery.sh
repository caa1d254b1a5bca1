#!/usr/bin/env bash
# Renders the README pictures into docs/images/ with the offscreen renderer: a contact
# sheet of the seven cloud types, one picture per type, and the four layer choices.
# Builds the renderer first when needed (the release preset, or the build folder named by
# GALLERY_BUILD_DIR). The pictures come from this script only; never edit them by hand.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${GALLERY_BUILD_DIR:-$root/build/release}
jobs=${GALLERY_BUILD_JOBS:-2}
images=$root/docs/images

cd "$root"
if [ ! -f "$build/CMakeCache.txt" ]; then
  if [ -n "${GALLERY_BUILD_DIR:-}" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
  else
    cmake --preset release
  fi
fi
# The sprite sheet is built with the renderer, so the pictures show the textured clouds.
cmake --build "$build" -j "$jobs" --target clouds_render cloud_sprites

tool=$build/bin/clouds_render
mkdir -p "$images"

"$tool" --sheet --size 280x210 --output "$images/cloud-types-sheet.png"
for key in 1 2 3 4 5 6 7; do
  "$tool" --type "$key" --size 400x300 --output "$images/cloud-type-$key.png"
done
names=(layer-1 layer-2 layer-3 layers-all)
for layer in 0 1 2 3; do
  "$tool" --layer "$layer" --size 400x300 --output "$images/clouds-${names[$layer]}.png"
done

echo "render-gallery: pictures in $images:"
ls -l "$images"/*.png

# Screenshots of the demo itself and of the examples in their windows, under a private X
# display, when Xvfb and xdotool are there: the demo's question box as a desktop with fonts
# shows it, the box again with the platform's built-in font (a machine without fonts), then
# the demo's window once the question is answered No and one frame has settled.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  cmake --build "$build" -j "$jobs" --target clouds box_probe
  E2E_FONTS=all
  source "$root/tests/e2e/lib.sh"
  start_xvfb 1024x768
  (cd "$build/bin" && ./clouds 2>/dev/null) &
  demo=$!
  box="$(wait_window '^Video!$')"
  focus_window "$box"
  xdotool mousemove 1000 760
  import -window "$box" "$images/question-box.png"
  xdotool key n
  win="$(wait_settled_window '^Generazione di nubi')"
  sleep 2
  import -window "$win" "$images/demo-window.png"
  focus_window "$win"
  xdotool key Escape
  expect_exit_zero "$demo" 30

  printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$E2E_TMP/no-fonts.conf"
  FONTCONFIG_FILE="$E2E_TMP/no-fonts.conf" \
    "$build/bin/box_probe" 0x24 'Video!' 'Settare lo schermo intero?  ' >/dev/null &
  probe=$!
  box="$(wait_window '^Video!$')"
  focus_window "$box"
  xdotool mousemove 1000 760
  import -window "$box" "$images/question-box-builtin-font.png"
  xdotool key n
  expect_exit_zero "$probe" 30
  echo "render-gallery: $images/question-box.png, question-box-builtin-font.png, demo-window.png"

  # The examples: each window once its picture has settled, then Escape.
  cmake --build "$build" -j "$jobs" --target minimal_window cloud_shapes
  for example in "minimal_window|^Lumora minimal window\$|example-minimal-window" \
                 "cloud_shapes|^Lumora cloud shapes - tower|example-cloud-shapes"; do
    IFS='|' read -r program title picture <<<"$example"
    "$build/bin/$program" 2>/dev/null &
    pid=$!
    win="$(wait_window "$title")"
    xdotool mousemove 1000 760
    settled_shot "$win" "$images/$picture.png"
    focus_window "$win"
    xdotool key Escape
    expect_exit_zero "$pid" 30
    echo "render-gallery: $images/$picture.png"
  done
fi

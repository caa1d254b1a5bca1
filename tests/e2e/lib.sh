# Shared helpers of the end-to-end tests: a private Xvfb display, waiting for windows by
# title, input as a person gives it (xdotool), screenshots and pixel reads (ImageMagick).
#
# The desktop a test runs on is chosen by the suite's variants, as users' desktops differ:
#   E2E_FONTS=none (the default): no X core font beyond the server's built-ins and no font
#     that fontconfig could find, as on a fresh minimal machine;
#   E2E_FONTS=all: the X core fonts of xfonts-base and the system's own fonts;
#   E2E_WM=none (the default): no window manager; E2E_WM=openbox: openbox, started here,
#     framing and focusing every window;
#   E2E_SESSION=x11 (the default): Xvfb, input through xdotool, pictures through ImageMagick;
#     E2E_SESSION=wayland: a headless sway (no X at all), the programs on SDL's wayland
#     driver, input through the virtual keyboard and pointer of wl_input (its path in
#     E2E_WL_INPUT), window rectangles from swaymsg, pictures through grim.
# The helpers below (start_display, find_windows, focus_window, window_geometry, window_shot,
# keys, key_down, mouse_to, ...) work on either.

E2E_TMP="$(mktemp -d)"
E2E_XVFB_PID=""
E2E_WM_PID=""
E2E_FONTS="${E2E_FONTS:-none}"
E2E_WM="${E2E_WM:-none}"
E2E_SESSION="${E2E_SESSION:-x11}"
E2E_SWAY_PID=""
E2E_WL_INPUT_PID=""
E2E_WL_DIR="" # sway's configuration, runtime folder and home, and wl_input's pipes
# The demo's window title, which the tests find its window by.
DEMO_TITLE="Generazione di nubi - 1/7 selezione tipo di nube - S cambia nube"

# Ends a process of ours and waits (a few seconds at most) until it is gone, so that the
# next test's server never meets this one still shutting down.
stop_process() {
  local pid="$1"
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
}

E2E_PID=""

e2e_cleanup() {
  # A program that a failed check left running would outlive the test.
  stop_process "$E2E_PID"
  stop_process "$E2E_WM_PID"
  stop_process "$E2E_XVFB_PID"
  stop_process "$E2E_WL_INPUT_PID"
  stop_process "$E2E_SWAY_PID"
  rm -rf "$E2E_TMP"
  [ -z "$E2E_WL_DIR" ] || rm -rf "$E2E_WL_DIR"
}
trap e2e_cleanup EXIT

# What the programs under test wrote to their error files (err, err.txt, *.err): the reason
# for a failure is often there, and the files go with the test's folder.
show_program_errors() {
  local f
  for f in "$E2E_TMP"/err "$E2E_TMP"/err.txt "$E2E_TMP"/*.err; do
    [ -s "$f" ] || continue
    echo "-- the end of ${f#"$E2E_TMP"/}:" >&2
    tail -n 30 "$f" >&2
  done
}

fail() {
  echo "FAIL: $*" >&2
  show_program_errors
  exit 1
}

# Starts Xvfb on a display it picks itself (so parallel runs never share one) with the given
# screen size (e.g. 1280x1024), with the fonts and window manager of the variant, and any
# further server arguments in E2E_XVFB_ARGS (such as "-extension GLX").
start_xvfb() {
  local size="$1" n="" fonts=(-fp built-ins)
  case "$E2E_FONTS" in
    none)
      printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$E2E_TMP/no-fonts.conf"
      export FONTCONFIG_FILE="$E2E_TMP/no-fonts.conf"
      ;;
    all) fonts=(-fp "built-ins,/usr/share/fonts/X11/misc,/usr/share/fonts/X11/Type1") ;;
    *) fail "E2E_FONTS is '$E2E_FONTS', not none or all" ;;
  esac
  # -noreset: the server would otherwise restart, refusing connections for a moment,
  # each time its last client (the readiness check below) goes.
  # shellcheck disable=SC2086 # E2E_XVFB_ARGS: further arguments, one word each
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset "${fonts[@]}" ${E2E_XVFB_ARGS:-} 3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  for _ in $(seq 1 100); do
    # Only a whole line: a number read while Xvfb writes it could name someone else's display.
    [ "$(wc -l <"$E2E_TMP/display" 2>/dev/null || echo 0)" -ge 1 ] && n="$(head -n 1 "$E2E_TMP/display")"
    [ -n "$n" ] && break
    sleep 0.1
  done
  [ -n "$n" ] || fail "could not start Xvfb: $(cat "$E2E_TMP/xvfb.log")"
  export DISPLAY=":$n"
  local up=""
  for _ in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && up=yes && break
    sleep 0.1
  done
  [ -n "$up" ] || fail "Xvfb on $DISPLAY does not answer"
  case "$E2E_WM" in
    none) ;;
    openbox) start_openbox ;;
    *) fail "E2E_WM is '$E2E_WM', not none or openbox" ;;
  esac
}

# Starts openbox on the display and waits until it manages the screen.
start_openbox() {
  openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
  E2E_WM_PID=$!
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "openbox did not start on $DISPLAY: $(cat "$E2E_TMP/openbox.log")"
}

# Starts the display of the session (E2E_SESSION) with the given screen size.
start_display() {
  case "$E2E_SESSION" in
    x11) start_xvfb "$1" ;;
    wayland) start_wayland "$1" ;;
    *) fail "E2E_SESSION is '$E2E_SESSION', not x11 or wayland" ;;
  esac
}

# The uid that runs sway when we are root: sway refuses to run as root.
E2E_SWAY_USER=65534

# Starts a headless sway with one output of the given size (e.g. 1024x768) and a desktop of
# colour E2E_WL_BACKGROUND, every window floating at the size it asks for, without borders;
# then wl_input, whose virtual keyboard and pointer the input helpers use. The programs find
# it through WAYLAND_DISPLAY and SDL_VIDEODRIVER=wayland; DISPLAY is unset, so nothing can
# fall back to X. Both end with the test's shell, even one killed outright (a time-out).
start_wayland() {
  local size="$1" socket="" sway_env=() as_user=(setpriv --pdeathsig TERM)
  [ -x "${E2E_WL_INPUT:-}" ] || fail "E2E_WL_INPUT ('${E2E_WL_INPUT:-}') names no wl_input program"
  # Its own folder: sway's user must reach it, and E2E_TMP is private to us.
  E2E_WL_DIR="$(mktemp -d)"
  chmod 755 "$E2E_WL_DIR"
  mkdir -m 700 "$E2E_WL_DIR/run" "$E2E_WL_DIR/home"
  if [ "$(id -u)" -eq 0 ]; then
    chown "$E2E_SWAY_USER:$E2E_SWAY_USER" "$E2E_WL_DIR/run" "$E2E_WL_DIR/home"
    as_user+=(--reuid="$E2E_SWAY_USER" --regid="$E2E_SWAY_USER" --clear-groups)
  fi
  {
    # Black unless a test asks for another: over black a window shows exactly what it drew,
    # whatever its alpha; the opacity test puts a red desktop behind it instead.
    echo "output HEADLESS-1 resolution $size position 0 0 bg ${E2E_WL_BACKGROUND:-#000000} solid_color"
    echo "xwayland disable"
    echo "default_border none"
    echo "default_floating_border none"
    echo 'for_window [title=".*"] floating enable'
  } >"$E2E_WL_DIR/sway.conf"
  chmod 644 "$E2E_WL_DIR/sway.conf"
  sway_env=(PATH=/usr/bin:/bin HOME="$E2E_WL_DIR/home" XDG_RUNTIME_DIR="$E2E_WL_DIR/run"
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1)
  env -i "${sway_env[@]}" "${as_user[@]}" sway -c "$E2E_WL_DIR/sway.conf" \
    >"$E2E_TMP/sway.log" 2>&1 &
  E2E_SWAY_PID=$!
  export XDG_RUNTIME_DIR="$E2E_WL_DIR/run" SDL_VIDEODRIVER=wayland
  unset DISPLAY
  for _ in $(seq 1 100); do
    kill -0 "$E2E_SWAY_PID" 2>/dev/null || fail "sway ended at once: $(tail -n 20 "$E2E_TMP/sway.log")"
    socket="$(cd "$XDG_RUNTIME_DIR" && ls | grep -E '^sway-ipc\..*\.sock$' | head -n 1)" || true
    if [ -n "$socket" ]; then
      export SWAYSOCK="$XDG_RUNTIME_DIR/$socket"
      WAYLAND_DISPLAY="$(cd "$XDG_RUNTIME_DIR" && ls | grep -E '^wayland-[0-9]+$' | head -n 1)" || true
      export WAYLAND_DISPLAY
      [ -n "$WAYLAND_DISPLAY" ] && swaymsg -t get_version >/dev/null 2>&1 && break
    fi
    sleep 0.1
  done
  swaymsg -t get_version >/dev/null 2>&1 || fail "sway does not answer: $(tail -n 20 "$E2E_TMP/sway.log")"
  # The input client reads commands from one pipe and answers on another; it holds both open
  # for reading and writing, so that any later script of the test can talk to it in turn.
  mkfifo "$E2E_WL_DIR/input" "$E2E_WL_DIR/answers"
  setpriv --pdeathsig TERM "$E2E_WL_INPUT" <>"$E2E_WL_DIR/input" 1<>"$E2E_WL_DIR/answers" \
    2>"$E2E_TMP/wl_input.err" &
  E2E_WL_INPUT_PID=$!
  export E2E_WL_PIPES="$E2E_WL_DIR"
  local ready=""
  read -r -t 10 ready <"$E2E_WL_DIR/answers" || true
  [ "$ready" = ready ] || fail "wl_input did not start: $(cat "$E2E_TMP/wl_input.err")"
}

# Sends one command to wl_input (see tests/support/wayland/wl_input.cpp) and waits for its
# answer; one script at a time.
wl_input() {
  local answer="" lock answers
  [ -n "${E2E_WL_PIPES:-}" ] || fail "no Wayland session with wl_input here"
  exec {lock}>"$E2E_WL_PIPES/lock"
  flock "$lock"
  # Opened for reading and writing, neither pipe blocks here should wl_input be gone.
  exec {answers}<>"$E2E_WL_PIPES/answers"
  printf '%s\n' "$*" 1<>"$E2E_WL_PIPES/input"
  read -r -t 60 answer <&"$answers" || true
  exec {answers}<&- {lock}>&-
  [ "$answer" = ok ] || fail "wl_input '$*': ${answer:-no answer within 60 s}"
}

# ---- input as a person gives it, on either session ---------------------------------------

# Presses and releases each key in turn (X keysym names: a, 1, Return, shift+Tab, alt+F4).
keys() {
  local k
  for k in "$@"; do
    if [ "$E2E_SESSION" = wayland ]; then wl_input key "$k"; else xdotool key "$k"; fi
    sleep 0.1
  done
}
key_down() { if [ "$E2E_SESSION" = wayland ]; then wl_input keydown "$1"; else xdotool keydown "$1"; fi; }
key_up() { if [ "$E2E_SESSION" = wayland ]; then wl_input keyup "$1"; else xdotool keyup "$1"; fi; }
# The pointer to (x, y) of the screen.
mouse_to() { if [ "$E2E_SESSION" = wayland ]; then wl_input move "$1" "$2"; else xdotool mousemove "$1" "$2"; fi; }
# The pointer to (x, y) of a window's client area.
mouse_to_window() { # window x y
  local X Y WIDTH HEIGHT
  eval "$(window_geometry "$1")"
  mouse_to $((X + $2)) $((Y + $3))
}
mouse_down() { if [ "$E2E_SESSION" = wayland ]; then wl_input down "$1"; else xdotool mousedown "$1"; fi; }
mouse_up() { if [ "$E2E_SESSION" = wayland ]; then wl_input up "$1"; else xdotool mouseup "$1"; fi; }
mouse_click() { if [ "$E2E_SESSION" = wayland ]; then wl_input click "$1"; else xdotool click "$1"; fi; }

# The compositor's request to close a window, as its close box would make (Wayland).
close_window() {
  swaymsg "[con_id=$1] kill" >/dev/null
}

# "id<TAB>title" of every window sway shows.
sway_windows() {
  swaymsg -t get_tree 2>/dev/null |
    jq -r '.. | objects | select((.type == "con" or .type == "floating_con") and .pid != null)
           | [.id, .name // ""] | @tsv'
}

# LEFT RIGHT TOP BOTTOM of a window's frame (all 0 without a window manager).
frame_extents() {
  local e
  # sway draws no frame here (default_border none), and a Wayland client could not learn one.
  [ "$E2E_SESSION" != wayland ] || { echo "0 0 0 0"; return 0; }
  e="$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ',')"
  echo "${e:-0 0 0 0}"
}

# Ids of the mapped windows whose title matches an extended regular expression. (xdotool's
# own search finds nothing on a display without a window manager.)
find_windows() {
  local pattern="$1"
  if [ "$E2E_SESSION" = wayland ]; then
    sway_windows | while IFS=$'\t' read -r id name; do
      if printf '%s\n' "$name" | grep -Eq -- "$pattern"; then printf '%s\n' "$id"; fi
    done
    return 0
  fi
  xwininfo -root -tree 2>/dev/null |
    sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": .*/\1\t\2/p' |
    while IFS=$'\t' read -r id name; do
      if printf '%s\n' "$name" | grep -Eq -- "$pattern" &&
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
        printf '%d\n' "$id"
      fi
    done
}

# A window's title as the display server has it.
window_title() {
  if [ "$E2E_SESSION" = wayland ]; then
    sway_windows | awk -F'\t' -v id="$1" '$1 == id { print substr($0, length($1) + 2) }'
  else
    xdotool getwindowname "$1"
  fi
}

# Prints the id of the first mapped window whose title matches, waiting up to 30 s.
wait_window() {
  local pattern="$1" id
  for _ in $(seq 1 300); do
    id="$(find_windows "$pattern" | head -n 1)"
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  fail "no window titled '$pattern' appeared"
}

# Like wait_window, for a program that may replace its first window while it starts (one
# whose pixel format needs another visual than its window was made with): the same window
# found twice.
wait_settled_window() {
  local pattern="$1" id="" again
  for _ in $(seq 1 60); do
    id="$(wait_window "$pattern")"
    sleep 0.5
    again="$(find_windows "$pattern" | head -n 1)"
    [ -n "$again" ] && [ "$again" = "$id" ] && echo "$id" && return 0
  done
  fail "the window titled '$pattern' never settled"
}

# Waits until no mapped window matches the title any more.
wait_window_gone() {
  local pattern="$1"
  for _ in $(seq 1 300); do
    [ -z "$(find_windows "$pattern")" ] && return 0
    sleep 0.1
  done
  fail "window '$pattern' did not go away"
}

# Gives a window the keyboard, with the pointer over it as a person's would be.
focus_window() {
  local id="$1"
  if [ "$E2E_SESSION" = wayland ]; then
    swaymsg "[con_id=$id] focus" >/dev/null
    mouse_to_window "$id" 20 20
    sleep 0.2
    return 0
  fi
  xdotool mousemove --window "$id" 20 20
  # --sync waits for the focus to arrive, for ever if it never does: bound it. A window
  # manager is asked to activate the window, as a click on it would.
  if [ "$E2E_WM" = none ]; then
    timeout 5 xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  else
    timeout 5 xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowactivate "$id"
  fi
  sleep 0.2
}

# WIDTH HEIGHT X Y of a window's client area on the screen, as shell assignments. (xdotool's
# own geometry is wrong for windows that a window manager has framed.)
window_geometry() {
  if [ "$E2E_SESSION" = wayland ]; then
    swaymsg -t get_tree | jq -r --argjson id "$1" '.. | objects | select(.id? == $id) |
      "X=\(.rect.x + .window_rect.x)", "Y=\(.rect.y + .window_rect.y)",
      "WIDTH=\(.window_rect.width)", "HEIGHT=\(.window_rect.height)"'
    return 0
  fi
  xwininfo -id "$1" | awk '
    /Absolute upper-left X:/ { print "X=" $NF }
    /Absolute upper-left Y:/ { print "Y=" $NF }
    /^ *Width:/ { print "WIDTH=" $NF }
    /^ *Height:/ { print "HEIGHT=" $NF }'
}

# FRAME_X FRAME_Y FRAME_WIDTH FRAME_HEIGHT of a window with its frame, and its extents
# FRAME_LEFT FRAME_RIGHT FRAME_TOP FRAME_BOTTOM, as shell assignments.
frame_geometry() {
  local left right top bottom X Y WIDTH HEIGHT
  eval "$(window_geometry "$1")"
  read -r left right top bottom <<<"$(frame_extents "$1")"
  echo "X=$X Y=$Y WIDTH=$WIDTH HEIGHT=$HEIGHT"
  echo "FRAME_LEFT=$left FRAME_RIGHT=$right FRAME_TOP=$top FRAME_BOTTOM=$bottom"
  echo "FRAME_X=$((X - left)) FRAME_Y=$((Y - top))"
  echo "FRAME_WIDTH=$((WIDTH + left + right)) FRAME_HEIGHT=$((HEIGHT + top + bottom))"
}

# Starts the demo from the current folder (its standard error in E2E_TMP/err, its pid in
# E2E_PID), answers its question with N and gives its window the keyboard; the window's id
# is in DEMO_WIN.
start_demo_windowed() {
  ./clouds 2>"$E2E_TMP/err" &
  E2E_PID=$!
  focus_window "$(wait_window '^Video!$')"
  keys n
  DEMO_WIN="$(wait_window "^$DEMO_TITLE\$")"
  focus_window "$DEMO_WIN"
}

# Waits for a process and checks its exit code (0 expected), with a timeout in seconds.
expect_exit_zero() {
  local pid="$1" timeout="${2:-30}" rc
  for _ in $(seq 1 $((timeout * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" && rc=0 || rc=$?
      [ "$rc" -eq 0 ] || fail "process exited with code $rc"
      return 0
    fi
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  fail "process did not end within ${timeout} s"
}

screenshot() {
  if [ "$E2E_SESSION" = wayland ]; then
    timeout 20 grim -t png -l 0 "$1"
  else
    timeout 20 import -window root "$1"
  fi
}

# A picture of one window's contents: on Wayland what the compositor shows there.
window_shot() {
  if [ "$E2E_SESSION" = wayland ]; then
    local X Y WIDTH HEIGHT
    eval "$(window_geometry "$1")"
    timeout 20 grim -t png -l 0 -g "$X,$Y ${WIDTH}x$HEIGHT" "$2"
  else
    timeout 20 import -window "$1" "$2"
  fi
}

# A picture of a window once it has settled: a scene redrawn unchanged when no input is
# pending gives three equal pictures in a row once every message has been handled.
settled_shot() { # window out.png
  local win="$1" out="$2" prev="$E2E_TMP/settling.png" same=0 pixels
  window_shot "$win" "$prev"
  pixels="$(identify -format '%[fx:w*h]' "$prev")"
  for _ in $(seq 1 60); do
    sleep 0.3
    window_shot "$win" "$out"
    if [ "$(difference "$prev" "$out" "$pixels")" = "0.0000" ]; then
      same=$((same + 1))
      [ "$same" -ge 2 ] && return 0
    else
      same=0
    fi
    cp "$out" "$prev"
  done
  fail "the picture never settled"
}

# "R G B" of pixel (x, y) of a picture.
pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)] %[fx:int(255*p{'"$2"','"$3"'}.g)] %[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

# Succeeds when two colours "R G B" differ by at most tol in every channel.
near() {
  local a=($1) b=($2) tol="${3:-3}" i d
  for i in 0 1 2; do
    d=$(( ${a[$i]} - ${b[$i]} ))
    [ "${d#-}" -le "$tol" ] || return 1
  done
}

# Waits until pixel (x, y) of a window shows a colour: a window is mapped before the program
# first draws into it, and a slow start (a sanitizer build, a busy machine) must not be taken
# for a wrong picture.
wait_pixel() { # window x y "R G B" what
  local got=""
  for _ in $(seq 1 100); do
    window_shot "$1" "$E2E_TMP/wait_pixel.png"
    got="$(pixel "$E2E_TMP/wait_pixel.png" "$2" "$3")"
    near "$got" "$4" 3 && return 0
    sleep 0.1
  done
  fail "$5: pixel ($2, $3) shows '$got', not '$4'"
}

# Fraction (0..1) of pixels that differ between two pictures of the same size.
difference() {
  # compare's exit code only says whether the pictures differ; the count is what matters.
  { compare -metric AE -fuzz 2% "$1" "$2" null: 2>&1 || true; } | awk -v a="$3" '{ printf "%.4f\n", $1 / a }'
}

# ---- the Windows programs under Wine ------------------------------------------------------

E2E_WINE_RUN="$(cd "$(dirname "${BASH_SOURCE[0]}")/../wine" && pwd)/run_under_wine.sh"

# Uses the display and prefix that the Windows build's tests share (made if need be).
use_wine_display() {
  eval "$("$E2E_WINE_RUN" --env)"
}

# Starts a Windows program under Wine in the background, its output in E2E_TMP/out.txt
# and err.txt; its pid is in E2E_PID.
start_windows_program() {
  "$E2E_WINE_RUN" "$@" >"$E2E_TMP/out.txt" 2>"$E2E_TMP/err.txt" &
  E2E_PID=$!
}

# The system's own outer and client rectangles of the window with this exact title, as
# shell assignments (OUTER_X, OUTER_Y, OUTER_W, OUTER_H, CLIENT_X, CLIENT_Y, CLIENT_W,
# CLIENT_H); bin is the folder of the Windows programs.
windows_rect() { # bin title
  "$E2E_WINE_RUN" "$1/window_rect.exe" "$2" | tr -d '\r'
}

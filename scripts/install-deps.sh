#!/usr/bin/env bash
# Installs every Debian package that building, testing and running need, on Debian 12
# (bookworm) and 13 (trixie). Idempotent and quiet when everything is already there; uses
# sudo when not run as root.
#   install-deps.sh            what the Linux build needs
#   install-deps.sh --windows  that, and the Windows build's: the mingw-w64 cross compiler
#                              and Wine, which runs its programs and tests
#   install-deps.sh --web      that, and the web build's: emscripten, Chromium for its tests,
#                              and npm, which fetches the tests' browser driver (playwright-core)
#   install-deps.sh --packages that, and what making and checking the Linux packages needs:
#                              cpack's file and readelf, lintian, AppStream's validator, man,
#                              and mmdebstrap for the fresh root the development files are
#                              tried alone in
#   --download-only            (with any) only fetch what is missing into apt's cache, to
#                              install later without waiting on the network (CI's fresh roots)
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core libpixman-1-dev
  libgl-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri
  googletest libgtest-dev libbenchmark-dev libstb-dev
  clang libclang-rt-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick xfonts-base openbox
  doxygen desktop-file-utils help2man
  mount
  libx11-dev libxdamage-dev libxtst-dev
  sway grim wtype jq libwayland-dev libwayland-bin libxkbcommon-dev
)
apt_options=()
for option in "$@"; do
  case "$option" in
  --windows) packages+=(g++-mingw-w64-x86-64-posix wine wine64) ;;
  --web)
    packages+=(emscripten chromium python3)
    # A Node.js from elsewhere (NodeSource) brings its own npm, which Debian's would replace.
    command -v npm >/dev/null || packages+=(nodejs npm)
    ;;
  --packages) packages+=(file binutils dpkg-dev lintian appstream man-db mmdebstrap) ;;
  --download-only) apt_options+=(--download-only) ;;
  *)
    echo "usage: install-deps.sh [--windows | --web | --packages] [--download-only]" >&2
    exit 2
    ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
echo "$([ ${#apt_options[@]} -eq 0 ] && echo Installing || echo Downloading): ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${apt_options[@]}" "${missing[@]}" >/dev/null

#!/usr/bin/env bash
# Programs of one's own on a machine where only the libraries' packages are installed:
# liblumora1 and liblumora-dev, a compiler, CMake and pkg-config, and not the demo's package
# (lumora) nor anything else of a development machine. Run as a new user types it, from a
# folder that holds this script, the consumer program, the Linux guide page, guide_files.sh
# and run_and_end.sh (.ci/check-packages.sh copies them into a fresh root of its release):
# - pkg-config's flags name no path that goes up and down again;
# - the consumer, built with find_package(Lumora), gets the sprite sheet made beside it by
#   the generator installed as sources, and runs on SDL's offscreen driver, checking its frame;
# - the consumer built with pkg-config runs too (no sheet there: untextured clouds);
# - the Linux guide page's program, built with its CMakeLists.txt and with its pkg-config
#   command line, runs until it is asked to close.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen

fail() {
  echo "dev-only: FAIL: $*" >&2
  exit 1
}
# Runs a step quietly and shows its output only when it fails.
step() {
  local name="$1"
  shift
  "$@" >"$work/$name.log" 2>&1 || { cat "$work/$name.log" >&2; fail "$name: $*"; }
}

for package in liblumora1 liblumora-dev; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    fail "$package is not installed"
done
if dpkg-query -W -f='${Status}' lumora 2>/dev/null | grep -q "install ok installed"; then
  fail "the demo's package lumora is installed: this is not the development files alone"
fi
[ ! -e /usr/share/lumora/CloudsParticles4.tga ] || fail "the demo's sprite sheet is installed"

flags=$(pkg-config --cflags --libs zeph_games lumora) || fail "pkg-config zeph_games lumora failed"
case "$flags" in
*/../* | */..\ * | *..) fail "pkg-config's flags go up and down folders: $flags" ;;
esac
echo "dev-only: pkg-config --cflags --libs zeph_games lumora: $flags"

# 1. find_package(Lumora), with the sheet made by the installed generator.
step consumer-configure cmake -S "$here/consumer" -B "$work/consumer"
grep -q "Lumora 1\..* from /usr/lib/" "$work/consumer-configure.log" ||
  { cat "$work/consumer-configure.log" >&2; fail "find_package(Lumora) did not take the installed package"; }
step consumer-build cmake --build "$work/consumer" -j2
# The demo's sheet: a run-length encoded TGA of 1024 x 512 pixels of 32 bits.
header=$(head -c 17 "$work/consumer/CloudsParticles4.tga" 2>/dev/null | od -An -tu1 | xargs)
[ "$header" = "0 0 10 0 0 0 0 0 0 0 0 0 0 4 0 2 32" ] ||
  fail "no sprite sheet was made beside the consumer (its header: '$header')"
"$work/consumer/lumora_consumer" || fail "the consumer built with find_package failed"

# 2. pkg-config: the same program, without a sheet.
# shellcheck disable=SC2086 # pkg-config's output is a list of words
step consumer-pkgconfig-build g++ -std=c++20 "$here/consumer/consumer.cpp" -o "$work/consumer_pc" $flags
"$work/consumer_pc" || fail "the consumer built with pkg-config failed"

# 3. The guide page's program, both ways the page builds it.
step guide-files bash "$here/guide_files.sh" "$here/linux.md" "$work/guide"
step guide-configure cmake -S "$work/guide" -B "$work/guide/build"
step guide-build cmake --build "$work/guide/build" -j2
(cd "$work/guide/build" && step guide-run bash "$here/run_and_end.sh" ./hello_clouds)
mkdir "$work/guide/pc"
# shellcheck disable=SC2086 # pkg-config's output is a list of words
step guide-pkgconfig-build c++ -std=c++20 "$work/guide/hello_clouds.cpp" -o "$work/guide/pc/hello_clouds" $flags
(cd "$work/guide/pc" && step guide-pkgconfig-run bash "$here/run_and_end.sh" ./hello_clouds)

echo "dev-only: with liblumora1 and liblumora-dev alone, programs built with find_package(Lumora)" \
  "and with pkg-config ran"

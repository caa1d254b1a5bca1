#!/usr/bin/env bash
# The Windows package works for a program of one's own: the build installed into a scratch
# prefix, the demo's texture beside clouds.exe (where it reads it from), and the examples
# configured and built out of tree against it with find_package(Lumora).
#   check_package.sh BUILD_DIR SOURCE_DIR TOOLCHAIN_FILE
set -euo pipefail
build="$1" source="$2" toolchain="$3"
work="$build/package-test"
prefix="$work/prefix"
rm -rf "$work"
mkdir -p "$work"
fail() {
  echo "check_package: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
for file in bin/clouds.exe bin/CloudsParticles4.tga lib/cmake/Lumora/LumoraConfig.cmake \
  include/lumora/window.h include/lumora/version.h; do
  [ -f "$prefix/$file" ] || fail "the package lacks $file"
done

# A cross build looks for packages only under its root path; Lumora_DIR names this one.
for example in minimal_window cloud_shapes; do
  out="$work/$example"
  cmake -S "$source/examples/$example" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DLumora_DIR="$prefix/lib/cmake/Lumora" >"$out.log" 2>&1 ||
    { cat "$out.log" >&2; fail "find_package(Lumora) failed for $example"; }
  cmake --build "$out" >>"$out.log" 2>&1 || { cat "$out.log" >&2; fail "$example did not build"; }
  [ -f "$out/$example.exe" ] || fail "$example.exe was not made"
done
echo "check_package: installed, and both examples built against the package"

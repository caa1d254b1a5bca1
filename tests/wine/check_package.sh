#!/usr/bin/env bash
# The Windows package works for a program of one's own: the build installed into a scratch
# prefix, the demo's texture beside clouds.exe (where it reads it from), and the examples
# configured and built out of tree against it with find_package(Lumora). The zip that cpack
# makes of the programs carries the license and the README.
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
  include/lumora/window.h include/lumora/version.h LICENSE README.md; do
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
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/zip") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
zip="$(find "$work/zip" -maxdepth 1 -name '*.zip' -print -quit)"
[ -n "$zip" ] || fail "cpack made no zip"
cmake -E tar tf "$zip" >"$work/zip.txt"
for file in bin/clouds.exe bin/CloudsParticles4.tga LICENSE README.md; do
  grep -q "^[^/]*/$file\$" "$work/zip.txt" || fail "the zip lacks $file"
done
echo "check_package: installed, both examples built against the package, the zip holds the license"

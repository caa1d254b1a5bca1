#!/usr/bin/env bash
# The Windows package works for a program of one's own, from the zip alone. The build is
# installed into a scratch prefix and cpack makes its zip; the zip holds the programs with
# the sprite sheet beside clouds.exe, the license and the README, and what building against
# it needs (headers, static libraries, DLLs with their import libraries, the CMake package
# and its toolchain file, the guide pages and examples). Unpacked into a folder of its own,
# with nothing of the build or the sources' CMake files on the way:
# - every program and DLL in it needs nothing but Windows' own DLLs and its own;
# - the consumer program, configured with the zip's toolchain file alone, is built against
#   the static libraries and against the DLLs, and each runs under Wine and checks its frame;
# - the Windows guide page's program is built as the page says and run under Wine until
#   Escape (exit code 0);
# - the examples installed with the guide build against it.
#   check_package.sh BUILD_DIR SOURCE_DIR OBJDUMP
set -euo pipefail
build="$(cd "$1" && pwd)" source="$(cd "$2" && pwd)" objdump="$3"
source "$source/tests/e2e/lib.sh"
work="$build/package-test"
prefix="$work/prefix"
rm -rf "$work"
mkdir -p "$work"

# Runs a step quietly and shows its output only when it fails.
step() {
  local name="$1"
  shift
  "$@" >"$work/$name.log" 2>&1 || { cat "$work/$name.log" >&2; fail "$name: $*"; }
}

step install cmake --install "$build" --prefix "$prefix"
(cd "$work" && step cpack cpack --config "$build/CPackConfig.cmake" -B "$work/zip")
zip="$(find "$work/zip" -maxdepth 1 -name '*.zip' -print -quit)"
[ -n "$zip" ] || fail "cpack made no zip"
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
root="$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d -print -quit)"
for file in bin/clouds.exe bin/image_buttons.exe bin/CloudsParticles4.tga LICENSE README.md \
  bin/liblumora.dll bin/libzeph_games.dll bin/liblumora_platform.dll \
  lib/liblumora.a lib/libzeph_games.a lib/liblumora_platform.a \
  lib/liblumora.dll.a lib/libzeph_games.dll.a lib/liblumora_platform.dll.a \
  include/lumora/window.h include/lumora/errors.h include/lumora/version.h \
  include/lumora/zeph_games/clouds.h include/lumora/platform/win32.h \
  lib/cmake/Lumora/LumoraConfig.cmake lib/cmake/Lumora/LumoraConfigVersion.cmake \
  lib/cmake/Lumora/LumoraLibraries-static.cmake lib/cmake/Lumora/LumoraLibraries-shared.cmake \
  lib/cmake/Lumora/toolchains/mingw-w64-x86_64.cmake \
  doc/guide/windows.md doc/examples/minimal_window/CMakeLists.txt; do
  [ -f "$root/$file" ] || fail "the zip lacks $file"
done
[ -z "$(find "$root" -name hooks.h -print -quit)" ] || fail "the zip holds the test seam hooks.h"
step system-dlls bash "$source/tests/wine/check_system_dlls.sh" "$objdump" "$root"/bin/*.exe \
  "$root"/bin/*.dll

toolchain="$root/lib/cmake/Lumora/toolchains/mingw-w64-x86_64.cmake"
# Builds a program of one's own against the zip: the toolchain file is all it is told.
build_against_zip() { # name source_dir build_dir [cmake options...]
  local name="$1" src="$2" out="$3"
  shift 3
  step "$name-configure" cmake -S "$src" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release "$@"
  grep -qx "Lumora_DIR:PATH=$root/lib/cmake/Lumora" "$out/CMakeCache.txt" ||
    fail "$name: find_package(Lumora) did not take the zip"
  step "$name-build" cmake --build "$out" -j2
}

use_wine_display
# The consumer with each kind of library: it draws one frame, checks it and ends on its own.
for kind in static shared; do
  out="$work/consumer-$kind"
  use_shared=OFF
  [ "$kind" = shared ] && use_shared=ON
  build_against_zip "consumer-$kind" "$source/tests/install/consumer" "$out" \
    -DLumora_USE_SHARED_LIBS="$use_shared"
  imports="$("$objdump" -p "$out/lumora_consumer.exe" | sed -n 's/^\s*DLL Name: //p')"
  if [ "$kind" = shared ]; then
    grep -qx liblumora.dll <<<"$imports" || fail "the consumer built with the DLLs does not use them"
    [ -f "$out/liblumora.dll" ] || fail "the DLLs were not put beside the consumer"
  else
    grep -qix liblumora.dll <<<"$imports" && fail "the consumer built static uses the DLLs"
  fi
  (cd "$out" && "$E2E_WINE_RUN" ./lumora_consumer.exe) >"$work/consumer-$kind.out" 2>&1 ||
    { cat "$work/consumer-$kind.out" >&2; fail "the consumer ($kind) failed under Wine"; }
  grep -q "pixels show clouds" "$work/consumer-$kind.out" ||
    { cat "$work/consumer-$kind.out" >&2; fail "the consumer ($kind) did not check its frame"; }
done

# The guide page's program, as the page builds it, run as a person runs it.
guide="$work/guide"
step guide-files bash "$source/tests/install/guide_files.sh" "$source/docs/windows.md" "$guide"
build_against_zip guide "$guide" "$guide/build"
[ -f "$guide/build/CloudsParticles4.tga" ] || fail "the guide's program got no sprite sheet beside it"
cd "$guide/build"
start_windows_program ./hello_windows.exe
win="$(wait_window '^Hello from Windows$')"
sleep 1
kill -0 "$E2E_PID" 2>/dev/null || fail "the guide's program ended by itself"
focus_window "$win"
xdotool key space Escape
expect_exit_zero "$E2E_PID" 30
cd "$work"

# The examples, from where the zip puts them.
for example in minimal_window cloud_shapes; do
  build_against_zip "example-$example" "$root/doc/examples/$example" "$work/example-$example"
  [ -f "$work/example-$example/$example.exe" ] || fail "$example.exe was not made"
done
echo "check_package: the zip holds programs, headers, static libraries, DLLs and the CMake" \
  "package; the consumer (static and with the DLLs) and the guide's program built against" \
  "the zip alone ran under Wine; both examples built"

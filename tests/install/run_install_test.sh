#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what landed there (headers, libraries
# and what a shared build exports, programs and their RUNPATHs, the demo's launcher, desktop
# entry, AppStream file and icons, manual pages, the license, README, guide pages and
# examples). Then builds the small consumer program against it twice (find_package and
# pkg-config) and runs both on SDL's offscreen driver; builds the Linux guide page's program
# the two ways the page shows and runs it, and the Windows guide's program (its key codes
# spelt as on Windows); builds the examples against it, as installed with
# the guide; builds the consumer again with the demo's data taken away, as where only the
# development files are installed (its sprite sheet is then made by the generator installed
# as sources); and finally builds and runs the consumer with a clean copy of the sources
# fetched by FetchContent on a machine without GoogleTest or Google Benchmark: it gets its
# sprite sheet beside it, and installing it installs none of Lumora's files.
# Usage: run_install_test.sh BUILD_DIR SOURCE_DIR CXX [BUILD_TYPE] [SANITIZERS]
set -euo pipefail

build="$1"
source_dir="$2"
cxx="$3"
build_type="${4:-Release}"
sanitize="${5:-}"
consumer_src="$source_dir/tests/install/consumer"

work="$(mktemp -d "${TMPDIR:-/tmp}/lumora-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs a step quietly and shows its output only when it fails.
step() {
  local name="$1"
  shift
  if ! "$@" >"$work/$name.log" 2>&1; then
    cat "$work/$name.log" >&2
    fail "$name: $*"
  fi
}

step install cmake --install "$build" --prefix "$prefix"

# What a user of the package and of the programs relies on.
expect=(
  include/lumora/platform/win32.h include/lumora/window.h include/lumora/export.h
  include/lumora/render.h include/lumora/textures.h include/lumora/image_button.h
  include/lumora/zeph_games/clouds.h
  bin/clouds libexec/lumora/clouds bin/clouds_render bin/make_cloud_sprites
  share/lumora/CloudsParticles4.tga share/doc/lumora/LICENSE share/doc/lumora/README.md
  share/doc/lumora/guide/mainpage.md share/doc/lumora/guide/linux.md
  share/doc/lumora/examples/minimal_window/CMakeLists.txt
  share/doc/lumora/examples/cloud_shapes/main.cpp share/applications/lumora-clouds.desktop
)
for page in clouds clouds_render make_cloud_sprites; do
  expect+=("share/man/man1/$page.1.gz")
done
for size in 16 32 48 64 128 256; do
  expect+=("share/icons/hicolor/${size}x${size}/apps/lumora-clouds.png")
done
for f in "${expect[@]}"; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
if [ -n "$(find "$prefix" -name liblumora.so -print -quit)" ]; then
  shared=1
  kind=shared
  libs=(liblumora_platform.so.1 liblumora.so.1 libzeph_games.so.1)
else
  shared=0
  kind=static
  libs=(liblumora_platform.a liblumora.a libzeph_games.a)
fi
for f in "${libs[@]}" lumora.pc zeph_games.pc LumoraConfig.cmake LumoraConfigVersion.cmake \
         "LumoraLibraries-$kind.cmake" "LumoraTargets-$kind.cmake" make_cloud_sprites.cpp; do
  [ -n "$(find "$prefix" -name "$f" -print -quit)" ] || fail "not installed: $f"
done
libdir="$(dirname "$(find "$prefix" -name "${libs[1]}" -print -quit)")"

# Each icon is the size its folder names; the desktop entry is valid and starts the launcher.
for size in 16 32 48 64 128 256; do
  got="$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/lumora-clouds.png")"
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
if command -v desktop-file-validate >/dev/null; then
  step desktop-entry desktop-file-validate "$prefix/share/applications/lumora-clouds.desktop"
fi
grep -qx 'Exec=clouds' "$prefix/share/applications/lumora-clouds.desktop" ||
  fail "the desktop entry does not start the launcher"
# The AppStream file, named by its id, describes the demo's desktop entry.
metainfo="$(find "$prefix/share/metainfo" -name '*.metainfo.xml' -print -quit 2>/dev/null)"
[ -n "$metainfo" ] || fail "no AppStream file in share/metainfo"
grep -q "<id>$(basename "$metainfo" .metainfo.xml)</id>" "$metainfo" ||
  fail "the AppStream file is not named by its id"
grep -q '<launchable type="desktop-id">lumora-clouds.desktop</launchable>' "$metainfo" ||
  fail "the AppStream file does not name the desktop entry"
if command -v appstreamcli >/dev/null; then
  step metainfo appstreamcli validate --no-net "$metainfo"
fi
# A tool's manual page is made from its --help: every option it lists is in the page.
for tool in clouds_render make_cloud_sprites; do
  gzip -dc "$prefix/share/man/man1/$tool.1.gz" >"$work/$tool.1"
  while IFS= read -r option; do
    grep -qF -- "${option//-/\\-}" "$work/$tool.1" || fail "the manual page of $tool lacks $option"
  done < <("$prefix/bin/$tool" --help | grep -oE '^ +(-[a-z], )?--[a-z-]+' | sed 's/.*--/--/')
done
grep -q 'MIT License' "$prefix/share/doc/lumora/LICENSE" || fail "the installed LICENSE is not the MIT license"
# The installed headers stand alone: nothing of the platform's insides, no SDL or pixman.
# Everything sits under the project's own folder; test seams are not public.
[ -e "$prefix/include/platform" ] && fail "headers installed outside include/lumora"
[ -n "$(find "$prefix/include" -name 'hooks.h' -print -quit)" ] && fail "the test seam hooks.h was installed"
if find "$prefix/include" -name 'backend_*' | grep -q .; then
  fail "private backend headers were installed"
fi
if grep -rlE '#include *[<"](SDL|pixman)' "$prefix/include"; then
  fail "installed headers include SDL or pixman"
fi
# Each installed header compiles on its own, with nothing but the prefix to include from.
while IFS= read -r header; do
  echo "#include \"${header#"$prefix/include/"}\"" >"$work/one_header.cpp"
  step "header-$(basename "$header")" "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra \
    -I"$prefix/include" "$work/one_header.cpp"
done < <(find "$prefix/include" -name '*.h' | sort)
# Nothing in the package may point back into the build or source tree.
if grep -rlF -e "$build" -e "$source_dir" "$prefix/lib"* --include='*.cmake' --include='*.pc'; then
  fail "the package names the build or source tree"
fi

# ---- shared libraries: sonames, RUNPATHs, exported symbols ---------------------------------
# The names a set of installed headers declares.
declared_names() {
  grep -ohE '\b[A-Za-z_][A-Za-z0-9_]*\b' "$@" | sort -u
}
# Symbols a library defines and exports, demangled, one a line.
exported_symbols() {
  readelf --dyn-syms --wide "$1" |
    awk 'NR > 3 && $7 != "UND" && ($5 == "GLOBAL" || $5 == "WEAK" || $5 == "UNIQUE") &&
         ($4 == "FUNC" || $4 == "OBJECT") { sub(/@.*/, "", $8); print $8 }' | c++filt
}
# Every exported symbol is NAMESPACE::name with a name the headers declare.
expect_public_exports() { # library namespace headers...
  local lib="$1" ns="$2" sym name bad=()
  shift 2
  declared_names "$@" >"$work/declared.txt"
  exported_symbols "$lib" >"$work/exports.txt"
  [ -s "$work/exports.txt" ] || fail "$(basename "$lib") exports nothing"
  while IFS= read -r sym; do
    name="${sym#"$ns"::}"
    name="${name%%(*}"
    name="${name%%::*}"
    name="${name%%\[abi:*}"
    if [[ "$sym" != "$ns::"* ]] || ! grep -qx -- "$name" "$work/declared.txt"; then
      bad+=("$sym")
    fi
  done <"$work/exports.txt"
  [ ${#bad[@]} -eq 0 ] || fail "$(basename "$lib") exports more than its public API: ${bad[*]}"
}
runpath_of() {
  readelf -d "$1" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p'
}
if [ "$shared" -eq 1 ]; then
  for lib in liblumora_platform liblumora libzeph_games; do
    soname="$(readelf -d "$libdir/$lib.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')"
    [ "$soname" = "$lib.so.1" ] || fail "$lib.so has soname '$soname', not $lib.so.1"
    [ "$(runpath_of "$libdir/$lib.so")" = '$ORIGIN' ] ||
      fail "$lib.so has RUNPATH '$(runpath_of "$libdir/$lib.so")', not \$ORIGIN"
  done
  expect_public_exports "$libdir/liblumora.so" Lumora "$prefix"/include/lumora/*.h
  expect_public_exports "$libdir/libzeph_games.so" Zeph_Games "$prefix"/include/lumora/zeph_games/*.h
  # The platform layer also exports the few routines its own tests and tools reach; all of
  # them are its own, none of the standard library's.
  if exported_symbols "$libdir/liblumora_platform.so" | grep -v '^platform::'; then
    fail "liblumora_platform.so exports symbols outside namespace platform"
  fi
  # Installed programs find the installed libraries by their RUNPATH alone.
  for program in bin/clouds_render bin/make_cloud_sprites libexec/lumora/clouds; do
    [[ "$(runpath_of "$prefix/$program")" == '$ORIGIN/'* ]] ||
      fail "$program has RUNPATH '$(runpath_of "$prefix/$program")', not one relative to \$ORIGIN"
  done
  for program in bin/clouds_render libexec/lumora/clouds; do
    env -u LD_LIBRARY_PATH ldd "$prefix/$program" >"$work/ldd.txt"
    for lib in liblumora_platform liblumora libzeph_games; do
      found="$(sed -n "s|^[[:space:]]*$lib\.so\.1 => \(.*\) (0x.*|\1|p" "$work/ldd.txt")"
      [ -n "$found" ] && [ "$(realpath "$found")" = "$(realpath "$libdir/$lib.so.1")" ] ||
        fail "$program takes $lib from '${found:-nowhere}', not from $libdir"
    done
  done
fi

flags=()
if [ -n "$sanitize" ]; then
  flags=("-fsanitize=$sanitize" -fno-omit-frame-pointer)
fi
export SDL_VIDEODRIVER=offscreen

# 1. CMake: find_package(Lumora) from the prefix alone.
step configure cmake -S "$consumer_src" -B "$work/cmake-build" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE="$build_type" \
  -DCMAKE_CXX_FLAGS="${flags[*]}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
grep -q "Lumora 1\..* from $prefix/" "$work/configure.log" ||
  { cat "$work/configure.log" >&2; fail "find_package(Lumora) did not take the package from $prefix"; }
step build cmake --build "$work/cmake-build" -j2
"$work/cmake-build/lumora_consumer" || fail "the consumer built with CMake failed"

# 2. pkg-config: the same program, compiled and linked by hand; static archives bring their
# own dependencies with --static, a program of shared ones says where they are.
pcdir="$(dirname "$(find "$prefix" -name lumora.pc -print -quit)")"
export PKG_CONFIG_PATH="$pcdir${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
datadir="$(pkg-config --variable=lumoradatadir lumora)"
[ -e "$datadir/CloudsParticles4.tga" ] || fail "pkg-config's lumoradatadir $datadir has no sprite sheet"
if [ "$shared" -eq 1 ]; then
  pcflags="$(pkg-config --cflags --libs lumora zeph_games)" || fail "pkg-config lumora zeph_games failed"
  pcflags+=" -Wl,-rpath,$libdir"
else
  pcflags="$(pkg-config --cflags --libs --static lumora zeph_games)" ||
    fail "pkg-config --static lumora zeph_games failed"
fi
# shellcheck disable=SC2086 # pkg-config's output is a list of words
step pkgconfig-build "$cxx" -std=c++20 "${flags[@]}" \
  -DLUMORA_SPRITE_SHEET="\"$datadir/CloudsParticles4.tga\"" \
  "$consumer_src/consumer.cpp" -o "$work/consumer_pc" $pcflags
"$work/consumer_pc" || fail "the consumer built with pkg-config failed"

# 3. The Linux guide page's program, as the page builds it: with its CMakeLists.txt, and
# with the page's pkg-config command line; each runs until it is asked to close.
guide="$work/guide"
step guide-files bash "$source_dir/tests/install/guide_files.sh" "$source_dir/docs/linux.md" "$guide"
step guide-configure cmake -S "$guide" -B "$guide/build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE="$build_type" -DCMAKE_CXX_FLAGS="${flags[*]}" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
step guide-build cmake --build "$guide/build" -j2
[ -s "$guide/build/CloudsParticles4.tga" ] || fail "the guide's program got no sprite sheet beside it"
(cd "$guide/build" && step guide-run bash "$source_dir/tests/install/run_and_end.sh" ./hello_clouds)
if [ "$shared" -eq 1 ]; then
  guideflags="$(pkg-config --cflags --libs zeph_games lumora) -Wl,-rpath,$libdir"
else
  guideflags="$(pkg-config --cflags --libs --static zeph_games lumora)"
fi
mkdir -p "$guide/pc"
# shellcheck disable=SC2086 # pkg-config's output is a list of words
step guide-pkgconfig-build "$cxx" -std=c++20 "${flags[@]}" "$guide/hello_clouds.cpp" \
  -o "$guide/pc/hello_clouds" $guideflags
cp "$datadir/CloudsParticles4.tga" "$guide/pc/"
(cd "$guide/pc" && step guide-pkgconfig-run bash "$source_dir/tests/install/run_and_end.sh" ./hello_clouds)
# The Windows guide's program spells key codes as Windows does (VK_SPACE); the same source
# builds here too.
step guide-windows-files bash "$source_dir/tests/install/guide_files.sh" "$source_dir/docs/windows.md" \
  "$guide/windows"
# shellcheck disable=SC2086 # pkg-config's output is a list of words
step guide-windows-build "$cxx" -std=c++20 -Wall -Wextra -Werror "${flags[@]}" \
  "$guide/windows/hello_windows.cpp" -o "$guide/windows/hello_windows" $guideflags

# 4. The examples build against the installed package as they stand, from where the package
# installs them.
for example in minimal_window cloud_shapes; do
  step "example-$example-configure" cmake -S "$prefix/share/doc/lumora/examples/$example" \
    -B "$work/example-$example" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_BUILD_TYPE="$build_type" -DCMAKE_CXX_FLAGS="${flags[*]}" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
  step "example-$example-build" cmake --build "$work/example-$example" -j2
done

# 5. Where only the development files are installed, the demo's data (its sprite sheet) is
# not there: lumora_add_cloud_sprites() then builds the generator installed as sources and
# makes the very same sheet.
devonly="$work/dev-only-prefix"
cp -a "$prefix" "$devonly"
rm -rf "$devonly/share/lumora" "$devonly/bin" "$devonly/libexec"
step dev-only-configure cmake -S "$consumer_src" -B "$work/dev-only" \
  -DCMAKE_PREFIX_PATH="$devonly" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE="$build_type" \
  -DCMAKE_CXX_FLAGS="${flags[*]}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
step dev-only-build cmake --build "$work/dev-only" -j2
cmp -s "$work/dev-only/CloudsParticles4.tga" "$datadir/CloudsParticles4.tga" ||
  fail "the sprite sheet made from the installed generator differs from the demo's"
"$work/dev-only/lumora_consumer" || fail "the consumer built without the demo's data failed"

# 6. FetchContent of a clean copy of the sources, as another project includes it, where
# GoogleTest and Google Benchmark cannot be found: only the libraries are configured (and the
# sprite-sheet generator, built for the consumer's sheet), and nothing of Lumora is installed.
mkdir -p "$work/sources"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    (cd "$source_dir" && xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$work/sources"
else
  tar -C "$source_dir" --exclude=./build --exclude='./build-*' --exclude=./.git -cf - . |
    tar -xf - -C "$work/sources"
fi
tar -czf "$work/sources.tar.gz" -C "$work" sources
shared_flag=OFF
[ "$shared" -eq 1 ] && shared_flag=ON
step subproject-configure cmake -S "$consumer_src" -B "$work/subproject" \
  -DLUMORA_SOURCE_ARCHIVE="$work/sources.tar.gz" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE="$build_type" -DCMAKE_CXX_FLAGS="${flags[*]}" \
  -DBUILD_SHARED_LIBS="$shared_flag" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
cmake --build "$work/subproject" --target help >"$work/targets.txt"
if grep -E '\.\.\. (platform_tests|lumora_tests|bench_[a-z_]+|fuzz_[a-z_]+|clouds|clouds_render|image_buttons_example)$' \
    "$work/targets.txt"; then
  fail "including the sources configured more than the libraries"
fi
step subproject-build cmake --build "$work/subproject" -j2
[ -s "$work/subproject/CloudsParticles4.tga" ] ||
  fail "lumora_add_cloud_sprites() put no sprite sheet beside the program"
cmp -s "$work/subproject/CloudsParticles4.tga" "$datadir/CloudsParticles4.tga" ||
  fail "the sprite sheet made for the program differs from the installed one"
"$work/subproject/lumora_consumer" || fail "the consumer built with FetchContent failed"
step subproject-install cmake --install "$work/subproject" --prefix "$work/subproject-prefix"
installed="$(cd "$work/subproject-prefix" && find . -type f -o -type l | sort)"
[ "$installed" = "./bin/lumora_consumer" ] ||
  fail "installing the program installed more than the program: $installed"

# The same consumer with the installed package got its sheet copied beside it.
cmp -s "$work/cmake-build/CloudsParticles4.tga" "$datadir/CloudsParticles4.tga" ||
  fail "lumora_add_cloud_sprites() did not copy the installed sprite sheet beside the program"

echo "PASS: installed to a scratch prefix (shared libraries: $shared_flag); consumer built with" \
  "find_package, pkg-config, without the demo's data and with FetchContent; the guide's program" \
  "built and run both ways; examples built against the package"

#!/usr/bin/env bash
# The Linux packages on a fresh machine. Runs inside a freshly bootstrapped Debian root, in
# the clone's folder, after scripts/run-tests.sh has built build/release there. Makes the
# packages (cpack with the "package" preset: a .tar.gz and the .deb files), checks that each
# holds the license and the README, runs lintian on the .deb files (no error may remain),
# installs them with apt as a user would, and then uses what was installed:
# clouds_render from /tmp (its picture must be the one the build's own renderer draws, so
# textured), `man -l` and `man` on every manual page, the desktop entry and AppStream
# file, the installed demo started by its `clouds` launcher from /tmp under Xvfb (textured
# clouds), and a small program built against the installed package with find_package and
# with pkg-config, run on SDL's offscreen driver. The packages are removed again at the end.
# Last, a fresh root of this machine's release (mmdebstrap) where only liblumora1 and
# liblumora-dev are installed, with a compiler, CMake and pkg-config: programs built there
# with find_package(Lumora) and with pkg-config, the Linux guide's among them, must run
# (tests/install/dev_only_programs.sh). Needs root (apt-get, mmdebstrap).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
packages=build/package
work=$(mktemp -d /tmp/lumora-check-packages.XXXXXX)
installed=()

log() { echo "check-packages: $*"; }
fail() {
  echo "check-packages: FAIL: $*" >&2
  exit 1
}
cleanup() {
  local status=$?
  if [ ${#installed[@]} -ne 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${installed[@]}" >/dev/null 2>&1 ||
      log "could not remove ${installed[*]}"
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

if [ "$(id -u)" -ne 0 ]; then
  fail "needs root (apt-get install of the packages)"
fi
[ -x build/release/bin/clouds_render ] || fail "no build/release: run scripts/run-tests.sh first"

log "installing what making and checking packages needs"
scripts/install-deps.sh --packages

log "building the packages"
cmake --preset package >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; fail "configure"; }
cmake --build --preset package >"$work/build.log" 2>&1 || { tail -50 "$work/build.log" >&2; fail "build"; }
rm -f "$packages"/*.deb "$packages"/*.tar.gz
(cd "$packages" && cpack) >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$packages/CMakeCache.txt")
archive="$packages/lumora-$version-Linux.tar.gz"
debs=()
for name in liblumora1 liblumora-dev lumora; do
  deb=$(find "$packages" -maxdepth 1 -name "${name}_${version}-*_*.deb" -print -quit)
  [ -n "$deb" ] || fail "cpack made no $name package"
  debs+=("$deb")
done
[ -f "$archive" ] || fail "cpack made no $archive"
log "made: $(cd "$packages" && echo *.deb *.tar.gz)"

# ---- what each package holds -----------------------------------------------------------------
tar -tzf "$archive" >"$work/archive.txt"
for f in share/doc/lumora/LICENSE share/doc/lumora/README.md bin/clouds bin/clouds_render \
         share/man/man1/clouds_render.1.gz share/lumora/CloudsParticles4.tga include/lumora/errors.h; do
  grep -qx "lumora-$version-Linux/$f" "$work/archive.txt" || fail "the archive holds no $f"
done
for deb in "${debs[@]}"; do
  name=$(dpkg-deb -f "$deb" Package)
  dpkg-deb -c "$deb" | awk '{ print $NF }' >"$work/$name.txt"
  for f in copyright LICENSE README.md changelog.Debian.gz; do
    grep -qx "./usr/share/doc/$name/$f" "$work/$name.txt" || fail "$name holds no /usr/share/doc/$name/$f"
  done
done
grep -q '^\./usr/share/man/man1/clouds\.1\.gz$' "$work/lumora.txt" || fail "lumora holds no manual page of clouds"
grep -q '^\./usr/share/doc/lumora/html/index\.html$' "$work/liblumora-dev.txt" ||
  fail "liblumora-dev holds no HTML reference"
for f in usr/share/doc/lumora/examples/minimal_window/CMakeLists.txt \
         usr/share/doc/lumora/examples/cloud_shapes/main.cpp usr/share/doc/lumora/guide/linux.md; do
  grep -qx "\./$f" "$work/liblumora-dev.txt" || fail "liblumora-dev holds no /$f"
done
grep -q '/cmake/Lumora/cloud_sprites/make_cloud_sprites\.cpp$' "$work/liblumora-dev.txt" ||
  fail "liblumora-dev holds no sources of the sprite sheet's generator"
# The loader's cache is kept by dpkg's ldconfig trigger alone: no maintainer script calls it.
dpkg-deb --ctrl-tarfile "${debs[0]}" | tar -t >"$work/liblumora1-control.txt"
grep -qx './triggers' "$work/liblumora1-control.txt" || fail "liblumora1 activates no ldconfig trigger"
dpkg-deb -I "${debs[0]}" triggers | grep -qx 'activate-noawait ldconfig' ||
  fail "liblumora1's trigger is not the ldconfig one"
if grep -E '^\./(postinst|postrm|preinst|prerm)$' "$work/liblumora1-control.txt"; then
  fail "liblumora1 has maintainer scripts besides its ldconfig trigger"
fi

log "lintian"
lintian --display-level '>=warning' "${debs[@]}" >"$work/lintian.txt" 2>&1 || true
grep -v 'running with root privileges' "$work/lintian.txt" || true
if grep -q '^E:' "$work/lintian.txt"; then
  fail "lintian reports errors"
fi

# ---- installed with apt, used as a user would -------------------------------------------------
log "apt-get install ${debs[*]}"
apt_debs=()
for deb in "${debs[@]}"; do apt_debs+=("./$deb"); done
installed=(lumora liblumora-dev liblumora1)
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${apt_debs[@]}" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install"; }

log "clouds_render from /tmp"
mkdir -p "$work/elsewhere"
(cd /tmp && env -u SDL_VIDEODRIVER clouds_render --type 1 --layer 3 --yrot 40 \
  --output "$work/installed.png") || fail "the installed clouds_render failed"
build/release/bin/clouds_render --type 1 --layer 3 --yrot 40 --output "$work/build.png" >/dev/null ||
  fail "the build's clouds_render failed"
[ "$(identify -format '%wx%h' "$work/installed.png")" = 800x600 ] || fail "the picture is not 800x600"
differing=$(compare -metric AE "$work/installed.png" "$work/build.png" null: 2>&1 || true)
[ "$differing" -lt 480 ] 2>/dev/null ||
  fail "the installed renderer's picture differs from the build's in $differing pixels"

log "manual pages"
# Each page read whole into a file first: grep -q leaving early would break man's pipe.
for page in clouds clouds_render make_cloud_sprites; do
  man -P cat -l "/usr/share/man/man1/$page.1.gz" >"$work/man-l.txt" 2>"$work/man.err" ||
    { cat "$work/man.err" >&2; fail "man -l cannot read the page of $page"; }
  [ ! -s "$work/man.err" ] || { cat "$work/man.err" >&2; fail "man -l warns about the page of $page"; }
  grep -q "^NAME" "$work/man-l.txt" || fail "man -l shows no NAME section for $page"
  man -P cat "$page" >"$work/man.txt" 2>"$work/man.err" ||
    { cat "$work/man.err" >&2; fail "man $page failed"; }
  grep -qE "^ *$page +- " "$work/man.txt" || fail "man $page does not show its page"
done
man -P cat clouds_render >"$work/man.txt" 2>/dev/null
grep -q -- '--every-frame' "$work/man.txt" || fail "man clouds_render lacks its options"

log "desktop entry and AppStream file"
desktop-file-validate /usr/share/applications/lumora-clouds.desktop
metainfo=$(grep -x './usr/share/metainfo/.*\.metainfo\.xml' "$work/lumora.txt" | cut -c2-)
[ -n "$metainfo" ] || fail "lumora holds no AppStream file"
# The file alone, and with the desktop entry and icons around it as software centres see it.
appstreamcli validate --no-net "$metainfo" >"$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt" >&2; fail "appstreamcli validate"; }
rm -rf "$work/tree" && mkdir "$work/tree" && dpkg-deb -x "${debs[2]}" "$work/tree"
appstreamcli validate-tree --no-net "$work/tree" >"$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt" >&2; fail "appstreamcli validate-tree"; }

log "the installed demo from /tmp, under Xvfb"
bash tests/e2e/test_installed_demo.sh build/release/bin build/release /usr

log "a program built against the installed package"
SDL_VIDEODRIVER=offscreen
export SDL_VIDEODRIVER
cmake -S tests/install/consumer -B "$work/consumer" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
  >"$work/consumer.log" 2>&1 || { cat "$work/consumer.log" >&2; fail "find_package(Lumora) consumer: configure"; }
grep -q "Lumora $version from /usr/lib/" "$work/consumer.log" ||
  { cat "$work/consumer.log" >&2; fail "find_package(Lumora) did not take the installed package"; }
cmake --build "$work/consumer" -j2 >"$work/consumer-build.log" 2>&1 ||
  { cat "$work/consumer-build.log" >&2; fail "find_package(Lumora) consumer: build"; }
"$work/consumer/lumora_consumer" || fail "the find_package(Lumora) consumer failed"
# shellcheck disable=SC2046 # pkg-config's output is a list of words
g++ -std=c++20 -DLUMORA_SPRITE_SHEET="\"$(pkg-config --variable=lumoradatadir lumora)/CloudsParticles4.tga\"" \
  tests/install/consumer/consumer.cpp -o "$work/consumer_pc" $(pkg-config --cflags --libs lumora zeph_games) ||
  fail "the pkg-config consumer did not build"
"$work/consumer_pc" || fail "the pkg-config consumer failed"
pcflags=$(pkg-config --cflags --libs lumora zeph_games)
case "$pcflags" in
*/../* | *..) fail "pkg-config's flags go up and down folders: $pcflags" ;;
esac

# ---- the development files alone, on a fresh machine -----------------------------------------
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$suite" ] || fail "/etc/os-release names no release"
sources=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && grep -q '^[^#[:space:]]' "$f" && sources+=("$f")
done
[ ${#sources[@]} -ne 0 ] || fail "no apt sources to make a fresh root from"
log "liblumora1 and liblumora-dev alone, in a fresh $suite root (mmdebstrap)"
dev=$work/dev-only
mkdir -p "$dev"
cp "${debs[0]}" "${debs[1]}" "$dev/"
cp -r tests/install/consumer docs/linux.md tests/install/guide_files.sh tests/install/run_and_end.sh \
  tests/install/dev_only_programs.sh "$dev/"
# The root goes when mmdebstrap is done (its target is /dev/null); what matters is what the
# hooks did inside it.
mmdebstrap --quiet --variant=apt --aptopt='Acquire::Check-Valid-Until "false"' \
  --customize-hook="copy-in $dev /tmp" \
  --customize-hook='chroot "$1" sh -c "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/dev-only/*.deb g++ make cmake pkg-config >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; exit 1; }"' \
  --customize-hook='chroot "$1" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 bash /tmp/dev-only/dev_only_programs.sh' \
  "$suite" /dev/null "${sources[@]}" >"$work/dev-only.log" 2>&1 ||
  { cat "$work/dev-only.log" >&2; fail "the development files alone on a fresh $suite root"; }
grep '^dev-only:' "$work/dev-only.log"

log "PASS: packages made, lintian without errors, installed with apt and used; the development" \
  "files alone used on a fresh root"


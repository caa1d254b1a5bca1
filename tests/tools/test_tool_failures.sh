#!/usr/bin/env bash
# Failures the tools must never report as success, and files they must never wait on: an
# output that cannot be written (a full device, a full file system: no partial file left),
# a texture that cannot be read (pictures still written, exit code 1), and a FIFO, a socket
# or a device in the texture's place (the run goes on as if it were missing).
# $1 is the build's bin folder.
set -u
bin=$(cd "${1:?usage: test_tool_failures.sh BIN_DIR}" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mounted=""
before_cleanup() { [[ -z $mounted ]] || umount "$mounted"; }

# Runs a tool in a folder with a bound on its time, so that a tool that blocks fails
# instead of hanging the suite; leaves its exit code in rc, its output in $work/out and its
# messages in $work/err.
run_in() {
    local dir=$1
    shift
    (cd "$dir" && exec timeout 60 "$@") >"$work/out" 2>"$work/err"
    rc=$?
    ((rc == 124)) && fail "$* did not end within 60 s"
}
run() { run_in "$work" "$@"; }

# ---- outputs that cannot be written ----
run "$bin/clouds_render" -s 64x48 -o /dev/full
((rc == 1)) || fail "clouds_render -o /dev/full exited $rc, not 1"
grep -q "cannot write /dev/full: No space left on device" "$work/err" ||
    fail "clouds_render -o /dev/full said '$(cat "$work/err")'"
grep -q "^wrote" "$work/out" && fail "clouds_render -o /dev/full claimed to have written it"
[[ -c /dev/full ]] || fail "/dev/full is gone"

for writer in "make_cloud_sprites /dev/full" "make_clouds_icon 64 /dev/full"; do
    # shellcheck disable=SC2086
    run "$bin"/$writer
    ((rc == 1)) || fail "$writer exited $rc, not 1"
    grep -q "cannot write /dev/full: No space left on device" "$work/err" ||
        fail "$writer said '$(cat "$work/err")'"
done

run "$bin/clouds_render" -s 64x48 -o /proc/version
((rc == 1)) || fail "clouds_render -o /proc/version exited $rc, not 1"
grep -q "cannot write /proc/version: " "$work/err" || fail "no reason given for /proc/version"

# A small file system that fills up halfway through the picture (mounting needs root).
full=$work/full
mkdir -p "$full"
if [[ $(id -u) == 0 ]] && command -v mount >/dev/null &&
    mount -t tmpfs -o size=128k tmpfs "$full"; then
    mounted=$full
    head -c 65536 /dev/zero >"$full/filler"
    run "$bin/clouds_render" -o "$full/clouds.png"
    ((rc == 1)) || fail "clouds_render on a full file system exited $rc, not 1"
    grep -q "cannot write $full/clouds.png: No space left on device" "$work/err" ||
        fail "clouds_render on a full file system said '$(cat "$work/err")'"
    [[ -e $full/clouds.png ]] && fail "a partial clouds.png was left on the full file system"
    run "$bin/make_cloud_sprites" "$full/sheet.tga"
    ((rc == 1)) || fail "make_cloud_sprites on a full file system exited $rc, not 1"
    [[ -e $full/sheet.tga ]] && fail "a partial sheet.tga was left on the full file system"
    umount "$full" && mounted=""
else
    echo "skipped: a full file system: mounting a small tmpfs needs root and mount(8)"
fi

# ---- a texture that cannot be read ----
cut=$work/cut
mkdir -p "$cut"
head -c 5000 "$bin/CloudsParticles4.tga" >"$cut/CloudsParticles4.tga"
run_in "$cut" "$bin/clouds_render" -s 64x48 -o "$cut/cut.png"
((rc == 1)) || fail "clouds_render with a truncated texture exited $rc, not 1"
grep -q "Could not read" "$work/err" || fail "clouds_render did not name the texture's failure: $(cat "$work/err")"
[[ -s $cut/cut.png ]] || fail "clouds_render wrote no picture after the texture failed"
run_in "$cut" "$bin/soak_frames" --frames 20 --warmup 5 --width 32 --height 32
((rc == 1)) || fail "soak_frames with a truncated texture exited $rc, not 1"
grep -q "^FAIL: the library reported a failure: ERROR: Could not read" "$work/out" ||
    fail "soak_frames did not name the texture's failure: $(tail -3 "$work/out")"

# ---- special files in the texture's place ----
special=$work/special
for kind in fifo socket device; do
    rm -rf "$special" && mkdir -p "$special"
    texture=$special/CloudsParticles4.tga
    case $kind in
    fifo) mkfifo "$texture" ;;
    socket) perl -MSocket -e 'socket(S, PF_UNIX, SOCK_STREAM, 0) && bind(S, pack_sockaddr_un($ARGV[0])) or die "$!\n"' "$texture" ;;
    device) ln -s /dev/zero "$texture" ;;
    esac
    run_in "$special" "$bin/clouds_render" -s 64x48 -o "$special/out.png"
    ((rc == 0)) || fail "clouds_render with a $kind as its texture exited $rc: $(cat "$work/err")"
    [[ -s $special/out.png ]] || fail "clouds_render with a $kind as its texture wrote nothing"
    grep -q "CloudsParticles4.tga here is not a regular file" "$work/err" ||
        fail "clouds_render did not say the $kind is not a texture: $(cat "$work/err")"
done

finish test_tool_failures

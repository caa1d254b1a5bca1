#!/usr/bin/env bash
# Every tool reads its command line the same way: --help and --version, exit code 2 with
# one message for a bad option, and "--name value" meaning the same as "--name=value".
# $1 is the build's bin folder, $2 the project's version.
set -u
bin=$(cd "${1:?usage: test_tool_options.sh BIN_DIR VERSION}" && pwd)
version=${2:?usage: test_tool_options.sh BIN_DIR VERSION}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

for tool in clouds_render soak_frames make_cloud_sprites make_button_pictures make_clouds_icon \
    measure_file_memory; do
    "$bin/$tool" --help >"$work/out" 2>"$work/err"
    rc=$?
    ((rc == 0)) || fail "$tool --help exited $rc"
    grep -q "^Usage: " "$work/out" || fail "$tool --help printed no usage: $(head -c 200 "$work/out")"
    grep -q -- "--version" "$work/out" || fail "$tool --help does not mention --version"

    out=$("$bin/$tool" --version 2>&1)
    [[ $out == "$tool (Lumora) $version" ]] || fail "$tool --version printed '$out'"

    "$bin/$tool" --no-such-option >"$work/out" 2>"$work/err"
    rc=$?
    ((rc == 2)) || fail "$tool --no-such-option exited $rc, not 2"
    grep -q "^$tool: unknown option --no-such-option" "$work/err" ||
        fail "$tool --no-such-option said '$(cat "$work/err")'"
    [[ -s $work/out ]] && fail "$tool --no-such-option wrote to standard output"
done
# Nothing was written under those names, as an output file name or otherwise.
for name in --help --version --no-such-option; do
    [[ -e $name ]] && fail "a file named $name appeared"
done

# A value after a space or after "=" is the same value.
if "$bin/clouds_render" --size 48x32 --frames 2 --type 3 --output "$work/spaced.png" >/dev/null &&
    "$bin/clouds_render" --size=48x32 --frames=2 --type=3 --output="$work/equals.png" >/dev/null; then
    cmp -s "$work/spaced.png" "$work/equals.png" || fail "clouds_render: the two spellings drew different pictures"
else
    fail "clouds_render with --name value or --name=value failed"
fi
# Memory is not what is checked here (a sanitizer build's allocator holds memory back).
for spelling in "--frames 40 --warmup 10 --width 32 --rss-tolerance-kb 1048576" \
    "--frames=40 --warmup=10 --width=32 --rss-tolerance-kb=1048576"; do
    # shellcheck disable=SC2086
    "$bin/soak_frames" $spelling >"$work/soak" 2>&1 || fail "soak_frames $spelling failed: $(tail -3 "$work/soak")"
    grep -q "^PASS: 40 frames" "$work/soak" || fail "soak_frames $spelling: $(tail -1 "$work/soak")"
done

# The operands that name output files still work.
"$bin/make_cloud_sprites" "$work/sheet.tga" || fail "make_cloud_sprites FILE exited $?"
cmp -s "$work/sheet.tga" "$bin/CloudsParticles4.tga" || fail "make_cloud_sprites FILE wrote another sheet"
"$bin/make_button_pictures" "$work/buttons" || fail "make_button_pictures FOLDER exited $?"
(($(find "$work/buttons" -name '*.BMP' | wc -l) == 9)) || fail "make_button_pictures did not write 9 pictures"

finish test_tool_options

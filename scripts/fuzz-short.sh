#!/usr/bin/env bash
# Builds the fuzz preset (in build/fuzz, or FUZZ_BUILD_DIR) and runs every fuzz_* target it
# made for FUZZ_SECONDS (default 60) each, or only the targets named in FUZZ_TARGETS.
# Seeds come from tests/data/<kind>/ (the table below) plus, for the TGA reader, files long
# enough to cross its input blocks, written by make_long_tga_seeds. The corpus of each run
# is kept in FUZZ_CORPUS_DIR/<target> when that is set (so a long run can go on where the
# last one stopped), else thrown away. Inputs that fail are kept under
# <build>/fuzz-artifacts/. Fails if any target fails.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
jobs=${FUZZ_BUILD_JOBS:-2}

# target -> seed folder under tests/data, and the longest input the fuzzer may make.
declare -A seed_dir=([fuzz_tga]=tga [fuzz_bmp_region]=bmp [fuzz_cursor_icon]=cursor)
declare -A max_len=([fuzz_tga]=300000)

cd "$root"
cmake --preset fuzz -B "$build"
cmake --build "$build" -j "$jobs"

mapfile -t targets < <(find "$build/bin" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort)
if [ -n "${FUZZ_TARGETS:-}" ]; then
  mapfile -t targets < <(for t in $FUZZ_TARGETS; do echo "$build/bin/$t"; done)
fi
if [ "${#targets[@]}" -eq 0 ]; then
  echo "fuzz-short: no fuzz_* targets in $build/bin" >&2
  exit 1
fi

artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"
failed=()
for target in "${targets[@]}"; do
  name=$(basename "$target")
  [ -x "$target" ] || { echo "fuzz-short: no target $name" >&2; failed+=("$name"); continue; }
  if [ -n "${FUZZ_CORPUS_DIR:-}" ]; then
    corpus=$FUZZ_CORPUS_DIR/$name
    mkdir -p "$corpus"
  else
    corpus=$(mktemp -d)
  fi
  seeds=$root/tests/data/${seed_dir[$name]:-none}
  if [ -d "$seeds" ]; then
    find "$seeds" -maxdepth 1 -type f ! -name '*.md' -exec cp {} "$corpus"/ \;
  fi
  [ "$name" = fuzz_tga ] && "$build/bin/make_long_tga_seeds" "$corpus"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$artifacts/$name-")
  [ -n "${max_len[$name]:-}" ] && args+=(-max_len="${max_len[$name]}")
  echo "== $name for ${seconds}s ($(find "$corpus" -type f | wc -l) inputs to start from)"
  if ! "$target" "$corpus" "${args[@]}"; then
    failed+=("$name")
  fi
  [ -z "${FUZZ_CORPUS_DIR:-}" ] && rm -rf "$corpus"
done

if [ "${#failed[@]}" -ne 0 ]; then
  echo "fuzz-short: failed: ${failed[*]} (inputs in $artifacts)" >&2
  exit 1
fi
echo "fuzz-short: ${#targets[@]} target(s) ran ${seconds}s each without a finding"

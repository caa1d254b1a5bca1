#!/usr/bin/env bash
# The demo's frame in headless Chromium (WebGL through SwiftShader, our OpenGL 1.x over it)
# against the same frame on the desktop's llvmpipe (clouds_render), in the same run. Prints
# each side's per-frame times and one RESULT line: web / native, median, with the spread of
# the ratio (slowest web over fastest native, fastest web over slowest native).
#   bench/web_frame.sh [ROUNDS]     (default 3; needs build/release and build/web built)
# The native side runs with one llvmpipe thread (LP_NUM_THREADS=1) and with its default;
# Chromium offers no way to limit SwiftShader's threads.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-3}"
render="$root/build/release/bin/clouds_render"
frames=30
[ -x "$render" ] || { echo "build the release preset's clouds_render first" >&2; exit 2; }
[ -f "$root/build/web/site/index.html" ] || { echo "build the web preset first" >&2; exit 2; }
driver="$root/build/web/tests/web/driver/node_modules"
[ -d "$driver" ] || npm ci --no-audit --no-fund --prefix "$root/build/web/tests/web/driver" >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Milliseconds per frame of clouds_render: (time for 1 + frames) - (time for 1), over frames.
native_frame() {
  local t0 t1 t2
  t0=$(date +%s%N)
  "$render" --frames 1 --output "$out/a.png" >/dev/null
  t1=$(date +%s%N)
  "$render" --frames $((frames + 1)) --output "$out/b.png" >/dev/null
  t2=$(date +%s%N)
  python3 -c "print('%.2f' % ((($t2 - $t1) - ($t1 - $t0)) / 1e6 / $frames))"
}

native=() native1=() web=()
for ((r = 1; r <= rounds; ++r)); do
  native+=("$(native_frame)")
  native1+=("$(LP_NUM_THREADS=1 native_frame)")
  w=$(NODE_PATH="$driver" LUMORA_WEB_SITE="$root/build/web/site" LUMORA_BENCH_FRAMES=10 \
    node "$root/tests/web/web_demo.js" bench | grep frameMs)
  web+=("$(echo "$w" | python3 -c 'import json,sys,statistics; print("%.2f" % statistics.median(json.load(sys.stdin)["frameMs"]))')")
  echo "round $r: native ${native[-1]} ms (1 thread ${native1[-1]} ms), web ${web[-1]} ms"
done
python3 - "${native[*]}" "${native1[*]}" "${web[*]}" <<'PY'
import statistics, sys
native, native1, web = ([float(x) for x in a.split()] for a in sys.argv[1:4])
for name, ref in (("llvmpipe", native), ("llvmpipe 1 thread", native1)):
    print("RESULT web_frame vs %s: web %.1f ms, native %.1f ms, ratio %.2f (spread %.2f-%.2f), target <= 2"
          % (name, statistics.median(web), statistics.median(ref),
             statistics.median(web) / statistics.median(ref), min(web) / max(ref), max(web) / min(ref)))
PY

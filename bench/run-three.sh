#!/usr/bin/env bash
# Runs a benchmark three times in a row and says, case by case, how far the three ratios
# lie from their median: a result is only worth quoting when they agree.
#   bench/run-three.sh build/release/bin/bench_tga [--pairs=N] [--benchmark_filter=...]
# Prints one AGREE line per case; exits 1 when some case spreads more than SPREAD percent
# (5 unless set) either side.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 <benchmark program> [its arguments]" >&2
  exit 2
fi
spread="${SPREAD:-5}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

for run in 1 2 3; do
  echo "run $run of 3: $*" >&2
  if ! "$@" >"$out/run$run" 2>"$out/err$run"; then
    cat "$out/err$run" >&2
    echo "run $run failed" >&2
    exit 1
  fi
  grep '^RESULT ' "$out/run$run" >&2
done

# RESULT lines as "bench/case ratio target pass", three runs in one table.
for run in 1 2 3; do
  awk '/^RESULT /{
         for (i = 2; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = substr($i, length(kv[1]) + 2) }
         print f["bench"] "/" f["case"], f["ratio"], f["target"], f["pass"]
       }' "$out/run$run"
done | awk -v spread="$spread" '
  { key = $1; n[key]++; r[key, n[key]] = $2; target[key] = $3
    if ($4 == "no") missed[key]++
    if (!(key in seen)) { seen[key] = 1; order[++count] = key } }
  END {
    bad = 0
    for (k = 1; k <= count; k++) {
      key = order[k]
      if (n[key] != 3) { printf "AGREE case=%s runs=%d result=incomplete\n", key, n[key]; bad = 1; continue }
      a = r[key, 1]; b = r[key, 2]; c = r[key, 3]
      med = (a > b) ? ((b > c) ? b : ((a > c) ? c : a)) : ((a > c) ? a : ((b > c) ? c : b))
      worst = 0
      for (i = 1; i <= 3; i++) { d = (r[key, i] - med) / med * 100; if (d < 0) d = -d; if (d > worst) worst = d }
      ok = worst <= spread ? "yes" : "no"
      if (ok == "no") bad = 1
      printf "AGREE case=%s ratios=%s,%s,%s median=%s spread=%.1f%% within=%s target=%s missed=%d\n",
             key, a, b, c, med, worst, ok, target[key], missed[key] + 0
    }
    exit bad
  }'

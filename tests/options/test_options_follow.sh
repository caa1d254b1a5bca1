#!/usr/bin/env bash
# The usual ways of switching a part off configure without error: without the tests the
# benchmarks go too, with a note saying why; a fuzzer build asked of a compiler other than
# clang is dropped the same way; parts whose needs are met stay. Only configures (in scratch
# folders), builds nothing.
# Usage: test_options_follow.sh SOURCE_DIR CXX_COMPILER_ID
set -euo pipefail
source_dir="$1"
compiler_id="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/lumora-options.XXXXXX")"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# configure <name> <expected note> <cmake arguments...>: configures without error, with the
# note, and without the benchmarks.
configure() {
  local name="$1" note="$2"
  shift 2
  cmake -S "$source_dir" -B "$work/$name" "$@" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log" >&2; fail "$name: configuring with $* failed"; }
  if ! grep -qF "$note" "$work/$name.log"; then
    cat "$work/$name.log" >&2
    fail "$name: no note '$note'"
  fi
  if grep -q 'bench_frame' "$work/$name/Makefile"; then
    fail "$name: the benchmarks were configured"
  fi
}

configure no-tests "LUMORA_BUILD_BENCHMARKS is switched off" -DLUMORA_BUILD_TESTS=OFF
# Asked for by name, the benchmarks still follow the tests rather than stop the configuration.
configure no-tests-benchmarks-asked "LUMORA_BUILD_BENCHMARKS is switched off" \
  -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_BENCHMARKS=ON
# Tests switched off after a first configuration with everything on: the cached choice of
# the benchmarks follows too.
cmake -S "$source_dir" -B "$work/reconfigured" >"$work/first.log" 2>&1 ||
  { cat "$work/first.log" >&2; fail "the first configuration failed"; }
configure reconfigured "LUMORA_BUILD_BENCHMARKS is switched off" -DLUMORA_BUILD_TESTS=OFF
if [ "$compiler_id" != Clang ]; then
  configure fuzzers-without-clang "LUMORA_BUILD_FUZZERS is switched off: libFuzzer needs clang" \
    -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_FUZZERS=ON
fi
# Parts whose needs are met stay as asked: the reference with Doxygen, the fuzzers with clang
# (each check must really test its condition, not only ever say no).
if command -v doxygen >/dev/null; then
  configure docs-with-doxygen "LUMORA_BUILD_BENCHMARKS is switched off" \
    -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_DOCS=ON
  if grep -q 'LUMORA_BUILD_DOCS is switched off' "$work/docs-with-doxygen.log"; then
    cat "$work/docs-with-doxygen.log" >&2
    fail "docs-with-doxygen: the reference was dropped although Doxygen is there"
  fi
fi
if command -v clang++ >/dev/null; then
  configure fuzzers-with-clang "LUMORA_BUILD_BENCHMARKS is switched off" \
    -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_FUZZERS=ON -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++
  if grep -q 'LUMORA_BUILD_FUZZERS is switched off' "$work/fuzzers-with-clang.log" ||
    ! grep -q 'fuzz_tga' "$work/fuzzers-with-clang/Makefile"; then
    cat "$work/fuzzers-with-clang.log" >&2
    fail "fuzzers-with-clang: the fuzzers were dropped although the compiler is clang"
  fi
fi
echo "ok"

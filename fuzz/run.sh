#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one fuzz target for SECONDS under ASan and UBSan:
#   fuzz/run.sh TARGET SECONDS [more libFuzzer options]
# Builds it with clang first when needed (in $FUZZ_BUILD_DIR, by default
# build-fuzz). The working corpus grows in $FUZZ_BUILD_DIR/fuzz/corpus/TARGET,
# starting from the seeds and the target's regression corpus. A crash, leak,
# hang (5 s) or use of more than 2 GiB fails the run; the input that did it is
# kept in $FUZZ_BUILD_DIR/fuzz/artifacts/TARGET/ and printed in hex, to be
# added to fuzz/regressions/TARGET/ once fixed.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 TARGET SECONDS [libFuzzer options]" >&2; exit 2; }
target=$1 seconds=$2
shift 2
src=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$src/build-fuzz}
[ -d "$src/fuzz/regressions/$target" ] || { echo "no fuzz target $target" >&2; exit 2; }

if [ ! -f "$build/CMakeCache.txt" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  CC=clang CXX=clang++ cmake -S "$src" -B "$build" -DKEL_FUZZ=ON -DBUILD_BENCHMARKS=OFF \
    "${launcher[@]}" >/dev/null
fi
cmake --build "$build" --target "fuzz_$target" fuzz_seeds -j"${FUZZ_BUILD_JOBS:-2}" >/dev/null

work=$build/fuzz
corpus=$work/corpus/$target artifacts=$work/artifacts/$target
mkdir -p "$corpus" "$artifacts"
"$build/bin/fuzz_seeds" "$work/seeds"
options=(-max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix="$artifacts/")
[ -f "$src/fuzz/dicts/$target.dict" ] && options+=(-dict="$src/fuzz/dicts/$target.dict")

# The file readers read from scratch files: keep them in memory.
[ -z "${TMPDIR:-}" ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
rm -f "$artifacts"/*
status=0
"$build/bin/fuzz_$target" "${options[@]}" "$@" \
  "$corpus" "$work/seeds/$target" "$src/fuzz/regressions/$target" || status=$?
if [ "$status" -ne 0 ]; then
  for input in "$artifacts"/*; do
    [ -f "$input" ] || continue
    echo "=== fuzz_$target failed; reproducing input $input ($(stat -c %s "$input") bytes):"
    od -A d -t x1z -v "$input" | head -n 400
    echo "=== replay: $build/bin/fuzz_$target $input"
  done
  exit "$status"
fi

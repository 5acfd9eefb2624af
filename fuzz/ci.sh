#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CI's fuzz stage: builds every fuzz target with clang and runs each for
# SECONDS (default 25) from its seeds and regression corpus. Any crash, leak,
# hang or out-of-memory fails the stage; fuzz/run.sh prints the input.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-25}
export FUZZ_BUILD_DIR=${FUZZ_BUILD_DIR:-$PWD/build-fuzz-ci}
if [ ! -f "$FUZZ_BUILD_DIR/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$FUZZ_BUILD_DIR" -DKEL_FUZZ=ON -DBUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$FUZZ_BUILD_DIR" --target fuzz_all -j"$(nproc)"
targets=$(ls fuzz/regressions)
failed=()
for target in $targets; do
  echo "--- fuzzing $target for ${seconds}s"
  if bash fuzz/run.sh "$target" "$seconds" >"$FUZZ_BUILD_DIR/fuzz-$target.log" 2>&1; then
    grep -E '^stat::number_of_executed_units|DONE' "$FUZZ_BUILD_DIR/fuzz-$target.log" | tail -n 2
  else
    failed+=("$target")
    # From the first report of the fault to the end (the input in hex).
    awk '/==[0-9]+==|ERROR:|fuzz check failed|runtime error|deadly signal|=== fuzz_/{p=1} p' \
      "$FUZZ_BUILD_DIR/fuzz-$target.log" | grep . || tail -n 120 "$FUZZ_BUILD_DIR/fuzz-$target.log"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]}"
  exit 1
fi
echo "fuzzing: every target ran ${seconds}s without a finding"

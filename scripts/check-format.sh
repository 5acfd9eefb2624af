#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails, naming each file, when a C++ source drifts from .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
drift=0
while IFS= read -r -d '' f; do
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f (run: clang-format -i $f)" >&2
    drift=1
  fi
done < <(git ls-files -z '*.cpp' '*.h' '*.h.in')
exit "$drift"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything, and runs every test.
# SANITIZE=1 builds with the address and undefined-behaviour sanitizers;
# WERROR=1 turns warnings into errors (both are set by CI).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --tests
args=(-DBUILD_TESTING=ON -DBUILD_BENCHMARKS=ON)
[ "${SANITIZE:-0}" = 1 ] && args+=(-DENABLE_SANITIZERS=ON)
[ "${WERROR:-0}" = 1 ] && args+=(-DWARNINGS_AS_ERRORS=ON)
bash scripts/build.sh "${args[@]}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" --timeout 600

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds the project into ${BUILD_DIR:-build}. Extra arguments
# go to CMake's configure step. TARGETS (space-separated) builds only those.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" "$@" >/dev/null
# shellcheck disable=SC2086 # TARGETS is a list
cmake --build "$build_dir" --parallel "$(nproc)" ${TARGETS:+--target $TARGETS}

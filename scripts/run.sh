#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds only the program it starts, and starts it:
# Kelvane (mailscan), or Kelsieve with PROGRAM=listsift. Arguments go to the
# program.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${PROGRAM:-mailscan}
case $program in
  mailscan | listsift) ;;
  *) echo "run.sh: PROGRAM is mailscan or listsift, not $program" >&2; exit 2 ;;
esac
bash scripts/install-deps.sh
build_dir=${BUILD_DIR:-build}
args=()
# A new build folder leaves out the tests and benchmarks: most of the
# compiling, and packages of their own. scripts/test.sh turns them on.
[ -f "$build_dir/CMakeCache.txt" ] || args=(-DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF)
TARGETS=$program bash scripts/build.sh "${args[@]}"
exec "$build_dir/bin/$program" "$@"

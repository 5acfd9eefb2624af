#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The time from START to the first progress Kelvane's window shows, on a tree
# of 30 folders of 1,000 small files with two 300 MB files at its top (the
# walk reads them first): medians of RUNS (5) runs of window_bench after one
# that warms the page cache.
#   bash bench/window/first_progress.sh [BUILD_DIR] [WORK_DIR]
# WINDOW_BENCH=PATH times that window_bench as it is (an older build, say)
# instead of building this one.
set -euo pipefail
[ $# -ge 1 ] && export BUILD_DIR=$1
[ $# -ge 2 ] && export BENCH_DIR=$2
. "$(dirname "$0")/../lib.sh"
bench=${WINDOW_BENCH:-}
if [ -z "$bench" ]; then
  prepare window_bench
  bench=$build_dir/bin/window_bench
fi
corpus toptree "$out/toptree" --dirs 30 --files 1000 --big 2 --big-mb 300
"$bench" "$out/toptree/" >/dev/null
for _ in $(seq "${RUNS:-5}"); do
  "$bench" "$out/toptree/"
done | python3 -c '
import statistics, sys
runs = []
for line in sys.stdin:
    f = line.rstrip("\n").split("\t")
    runs.append(dict(zip(f[0::2], f[1::2])))
for key in ("first_progress_ms", "first_processed_ms", "run_s", "stop_ms"):
    values = [float(r[key]) for r in runs if key in r]
    if values:
        print("%s\tmedian %g\t(%s)" % (key, statistics.median(values),
                                       ", ".join("%g" % v for v in values)))
'

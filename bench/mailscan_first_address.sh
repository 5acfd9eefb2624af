#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How soon mailscan-cli's first address reaches a reader: on the 20,000-file
# tree, the time from the start to the first byte on standard output and to
# the end, in paired runs with an earlier build (BASELINE, a mailscan-cli,
# optional), and their medians.
#
#   bench/mailscan_first_address.sh [RUNS]   (default 7)
set -euo pipefail
. "$(dirname "$0")/lib.sh"
runs=${1:-7}
prepare mailscan-cli
programs=("$build_dir/bin/mailscan-cli")
[ -n "${BASELINE:-}" ] && programs+=("$BASELINE")
corpus tree "$out/tree-20000" --files 20000 --mb 200
find "$out/tree-20000" -type f -exec cat {} + >/dev/null

echo "$runs paired runs each, medians; $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
python3 - "$runs" "$out/tree-20000" "${programs[@]}" <<'PY'
import os, statistics, subprocess, sys, time
runs, tree, programs = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
samples = {p: [] for p in programs}
for _ in range(runs):
    for p in programs:
        start = time.monotonic()
        child = subprocess.Popen([p, "-q", tree], stdout=subprocess.PIPE)
        first = child.stdout.read(1)
        at_first = time.monotonic() - start
        lines = first.count(b"\n")
        for chunk in iter(lambda: child.stdout.read(1 << 16), b""):
            lines += chunk.count(b"\n")
        child.wait()
        samples[p].append((at_first, time.monotonic() - start, lines))
print("| program | first address | whole run | first / whole | addresses |")
print("|---|---|---|---|---|")
for p in programs:
    first = statistics.median(s[0] for s in samples[p])
    whole = statistics.median(s[1] for s in samples[p])
    print("| %s | %.3f s | %.3f s | %.1f%% | %d |" % (p, first, whole, 100 * first / whole,
                                                     samples[p][-1][2]))
PY

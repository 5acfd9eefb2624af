#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What decoding costs: mailscan-cli on the 1 GiB mbox against the 1 GiB text
# file it was made from, and on 1,000 .docx files against the same text as
# 1,000 .txt files, in paired runs (each pair under the same load); prints
# the median CPU seconds (user + system) of each and their ratio, and checks
# that the .docx and .txt folders give the same addresses.
#
#   bench/mailscan_decoding_pairs.sh [RUNS]      (default 7 pairs)
#
# Corpora are made once by bench/make_corpus.py into ${BENCH_DIR:-bench/out}.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
runs=${1:-7}
prepare mailscan-cli
cli="$build_dir/bin/mailscan-cli"
corpus bigfile "$out/big-1024.txt" --mb 1024
corpus mbox "$out/big-1024.mbox" --text "$out/big-1024.txt" --mb 1024
corpus docx "$out/docx-corpus"
cat "$out/big-1024.txt" "$out/big-1024.mbox" >/dev/null
find "$out/docx-corpus" -type f -exec cat {} + >/dev/null

for _ in $(seq "$runs"); do
  run_once mbox "$cli" -q -o "$out/ours-mbox.out" "$out/big-1024.mbox"
  run_once text "$cli" -q -o "$out/ours-text.out" "$out/big-1024.txt"
  run_once docx "$cli" -q --ext docx -o "$out/ours-docx.out" "$out/docx-corpus/docx"
  run_once txt "$cli" -q --ext txt -o "$out/ours-txt.out" "$out/docx-corpus/txt"
done
cmp -s <(sort "$out/ours-docx.out") <(sort "$out/ours-txt.out") ||
  echo "THE .docx AND .txt ADDRESSES DIFFER" >&2

echo "$runs paired runs, medians; $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
echo "| job | CPU | the same text, plain: CPU | ratio (CPU) | peak memory |"
echo "|---|---|---|---|---|"
medians mbox text docx txt | python3 -c '
import sys
m = {l.split()[0]: l.split() for l in sys.stdin}
for job, plain, what, other in (("mbox", "text", "1 GiB mbox", "1 GiB text file"),
                                ("docx", "txt", "1,000 .docx files", "1,000 .txt files")):
    a, b = m[job], m[plain]
    print("| %s | %.2f s | %s: %.2f s | %.2fx | %.0f MB |" % (
        what, float(a[2]), other, float(b[2]), float(a[2]) / float(b[2]), int(a[3]) / 1024))
'

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times mailscan-cli --merge of three parts that hold 10 million distinct
# addresses against listsift-cli dedupe of the same addresses, in paired
# runs, and prints the medians and the ratio (the goal: at most 2×).
#
#   bench/merge_vs_dedupe.sh [COUNT] [RUNS]     (default 10000000, 5)
#
# The addresses (make_corpus.py unique --bare) are cut into three files;
# each is searched with --format csv into a part, as a shard would be. The
# merge writes the CSV of the whole (address, count, first file); dedupe
# writes the address list.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
count=${1:-10000000}
runs=${2:-5}
prepare mailscan-cli listsift-cli
mailscan="$build_dir/bin/mailscan-cli"
listsift="$build_dir/bin/listsift-cli"

addresses="$out/distinct-$count.txt"
corpus unique "$addresses" --count "$count" --bare
pieces="$out/distinct-$count-pieces"
if [ ! -e "$pieces/part2.csv" ]; then
  rm -rf "$pieces" && mkdir -p "$pieces"
  split -n l/3 -d -a 1 --additional-suffix=.txt "$addresses" "$pieces/piece"
  for i in 0 1 2; do
    "$mailscan" -q --ext txt --format csv -o "$pieces/part$i.csv.new" "$pieces/piece$i.txt"
    mv "$pieces/part$i.csv.new" "$pieces/part$i.csv"
  done
fi
parts=("$pieces"/part0.csv "$pieces"/part1.csv "$pieces"/part2.csv)
cat "${parts[@]}" "$pieces"/piece?.txt >/dev/null # warm the page cache

echo "$count distinct addresses in 3 parts ($(du -ch "${parts[@]}" | tail -1 | cut -f1) of CSV);" \
  "$runs paired runs each, medians; load $(cut -d' ' -f1 /proc/loadavg)"
for _ in $(seq "$runs"); do
  run_once merge "$mailscan" -q --merge --format csv -o "$out/merge.csv" "${parts[@]}"
  run_once merge-text "$mailscan" -q --merge -o "$out/merge.txt" "${parts[@]}"
  run_once dedupe "$listsift" dedupe -o "$out/dedupe.txt" "$pieces"/piece?.txt
done
medians merge merge-text dedupe | python3 -c '
import sys
m = {r[0]: r[1:] for r in (l.split() for l in sys.stdin)}
d = m["dedupe"]
print("| Job | wall | CPU | peak memory | wall / dedupe | CPU / dedupe |")
print("|---|---|---|---|---|---|")
for name, job in (("merge", "--merge --format csv (3 parts)"), ("merge-text", "--merge, text (3 parts)"),
                  ("dedupe", "listsift-cli dedupe (3 lists)")):
    r = m[name]
    print("| %s | %.2f s | %.2f s | %.0f MB | %.2f× | %.2f× |" % (job, float(r[0]), float(r[1]),
          int(r[2]) / 1024, float(r[0]) / float(d[0]), float(r[1]) / float(d[1])))'
# The merge of the parts is the list itself, in its order.
cmp -s "$out/merge.txt" "$out/dedupe.txt" || echo "merge and dedupe differ" >&2

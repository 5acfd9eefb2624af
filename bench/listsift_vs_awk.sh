#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times listsift-cli side by side with the floor (read + memchr of the
# same files, bench/floor) and with awk on address lists, in paired runs, and
# prints a table of medians: wall and CPU seconds, the ratios, and our peak
# memory.
#
#   bench/listsift_vs_awk.sh [LINES] [RUNS]     (default 2000000, 5)
#
# The lists are made once by bench/make_corpus.py into
# ${BENCH_DIR:-bench/out}: A with LINES lines and 30% repeats, B with half as
# many lines from the same pool, so about half of A is found in B.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
lines=${1:-2000000}
runs=${2:-5}
prepare listsift-cli read_floor
cli="$build_dir/bin/listsift-cli"
floor="$build_dir/bin/read_floor"

list_a="$out/list-$lines.txt"
list_b="$out/list-$((lines / 2)).txt"
corpus list "$list_a" --lines "$lines" --dup 30
corpus list "$list_b" --lines $((lines / 2)) --dup 30
cat "$list_a" "$list_b" >/dev/null   # warm the page cache

echo "$(wc -l <"$list_a") lines in A, $(wc -l <"$list_b") in B; awk is $(readlink -f "$(command -v awk)");" \
  "$runs paired runs each, medians; load $(cut -d' ' -f1 /proc/loadavg)"
for _ in $(seq "$runs"); do
  run_once ours-dedupe "$cli" dedupe -o "$out/dedupe-ours.txt" "$list_a"
  run_once floor-dedupe "$floor" file "$list_a" 1
  run_once awk-dedupe sh -c "awk '!s[\$0]++' '$list_a' > '$out/dedupe-awk.txt'"
  run_once ours-subtract "$cli" subtract -o "$out/subtract-ours.txt" "$list_a" "$list_b"
  run_once floor-subtract sh -c "'$floor' file '$list_a' 1; '$floor' file '$list_b' 1"
  run_once awk-subtract sh -c "awk 'NR==FNR{b[\$0];next} !(\$0 in b)' '$list_b' '$list_a' > '$out/subtract-awk.txt'"
done
m=$(medians ours-dedupe floor-dedupe awk-dedupe ours-subtract floor-subtract awk-subtract)
header awk
row "dedupe of a $lines-line list" "$(sed -n 1p <<<"$m")" "$(sed -n 2p <<<"$m")" "$(sed -n 3p <<<"$m")"
row "subtract, A $lines lines, B $((lines / 2))" "$(sed -n 4p <<<"$m")" "$(sed -n 5p <<<"$m")" "$(sed -n 6p <<<"$m")"

# awk keeps lines without "@" too; apart from those the lists must agree.
grep -a '@' "$out/dedupe-awk.txt" | cmp -s - "$out/dedupe-ours.txt" ||
  echo "dedupe: outputs differ" >&2
cmp -s "$out/subtract-awk.txt" "$out/subtract-ours.txt" || echo "subtract: outputs differ" >&2

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times mailscan-cli on a folder of 1,000 .docx files against a folder of the
# same text as 1,000 plain .txt files, in paired runs, and prints the median
# wall and CPU time of each, the ratio, the peak memory, and the instruction
# counts when perf is there.
#
#   bench/mailscan_docx.sh [RUNS]      (default 5 pairs)
#
# The corpus is made once by bench/make_corpus.py into
# ${BENCH_DIR:-bench/out}/docx-corpus.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
docs="$out/docx-corpus"
runs=${1:-5}
prepare mailscan-cli
cli="$build_dir/bin/mailscan-cli"
corpus docx "$docs"

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

declare -A wall cpu mem
for kind in docx txt; do wall[$kind]=""; cpu[$kind]=""; done
log=$(mktemp)
for _ in $(seq "$runs"); do
  for kind in docx txt; do  # paired: both kinds under the same load
    /usr/bin/time -f '%e %U %S %M' -o "$log" \
      "$cli" -q --ext "$kind" -o "$out/ours-$kind.out" "$docs/$kind" >/dev/null 2>&1
    read -r e u s m <"$log"
    wall[$kind]+="$e "
    cpu[$kind]+="$(echo "$u + $s" | bc) "
    mem[$kind]=$m
  done
done
rm -f "$log"

for kind in docx txt; do
  mb=$(du -sm "$docs/$kind" | cut -f1)
  w=$(tr ' ' '\n' <<<"${wall[$kind]}" | grep . | median)
  c=$(tr ' ' '\n' <<<"${cpu[$kind]}" | grep . | median)
  printf '%-4s %5d MiB on disk: median %6.2fs (cpu %6.2fs), %7d KiB peak, %d addresses\n' \
    "$kind" "$mb" "$w" "$c" "${mem[$kind]}" "$(wc -l <"$out/ours-$kind.out")"
done
cmp -s <(sort "$out/ours-docx.out") <(sort "$out/ours-txt.out") &&
  echo "same addresses from both folders" || echo "THE ADDRESSES DIFFER"
printf 'docx cpu / txt cpu: %.2f\n' \
  "$(echo "$(tr ' ' '\n' <<<"${cpu[docx]}" | grep . | median) / $(tr ' ' '\n' <<<"${cpu[txt]}" | grep . | median)" | bc -l)"
if command -v perf >/dev/null; then
  for kind in docx txt; do
    perf stat -x, -e instructions -o "$out/perf-$kind" \
      "$cli" -q --threads 1 --ext "$kind" "$docs/$kind" >/dev/null 2>&1 &&
      printf '%-4s instructions: %s\n' "$kind" "$(grep instructions "$out/perf-$kind" | cut -d, -f1)"
  done
fi

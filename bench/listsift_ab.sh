#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two builds of listsift-cli side by side on the lists of
# bench/listsift_vs_awk.sh, in paired runs (one of each, in turn), so that
# a change to the list engines is measured against the program before it.
# Prints the median wall and CPU seconds of each and the ratio new / old,
# and checks that both write the same bytes.
#
#   bench/listsift_ab.sh OLD_BINARY NEW_BINARY [LINES] [RUNS] [-- OPTION...]
#
# OPTIONs (such as --trim or --ignore-case) are given to both.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
old=$1 new=$2
shift 2
lines=${1:-2000000}
runs=${2:-9}
shift $(($# < 2 ? $# : 2))
[ "${1:-}" = -- ] && shift
options=("$@")

list_a="$out/list-$lines.txt"
list_b="$out/list-$((lines / 2)).txt"
corpus list "$list_a" --lines "$lines" --dup 30
corpus list "$list_b" --lines $((lines / 2)) --dup 30
cat "$list_a" "$list_b" >/dev/null

echo "A $lines lines, B $((lines / 2)); options: ${options[*]:-none}; $runs paired runs, medians;" \
  "load $(cut -d' ' -f1 /proc/loadavg)"
for i in $(seq "$runs"); do
  # Which goes first alternates, so neither always meets a warmer machine.
  for which in $( ((i % 2)) && echo "old new" || echo "new old"); do
    bin=$old
    [ "$which" = new ] && bin=$new
    run_once "$which-dedupe" "$bin" dedupe "${options[@]}" -o "$out/ab-dedupe-$which.txt" "$list_a"
    run_once "$which-subtract" "$bin" subtract "${options[@]}" -o "$out/ab-subtract-$which.txt" \
      "$list_a" "$list_b"
  done
done
medians old-dedupe new-dedupe old-subtract new-subtract | python3 -c '
import sys
m = {r.split()[0]: r.split() for r in sys.stdin}
print("| job | old wall | new wall | old CPU | new CPU | new / old CPU |")
print("|---|---|---|---|---|---|")
for job in ("dedupe", "subtract"):
    o, n = m["old-" + job], m["new-" + job]
    print("| %s | %s s | %s s | %s s | %s s | %.3f |" % (job, o[1], n[1], o[2], n[2], float(n[2]) / float(o[2])))
'
for job in dedupe subtract; do
  cmp -s "$out/ab-$job-old.txt" "$out/ab-$job-new.txt" || echo "$job: outputs differ" >&2
done

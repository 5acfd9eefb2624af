#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times mailscan-cli side by side with the floor (bench/floor: the least any
# program must do to see every byte: read() + memchr('@') on two threads, or
# walk + open + read + memchr over a tree) and with a ripgrep pipeline, in
# paired runs, and prints a table of medians: wall and CPU seconds, the
# ratios, and our peak memory.
#
#   bench/mailscan_vs_rg.sh [bigfile|tree|unique|all] [RUNS]   (default all, 5)
#
# Corpora are made once by bench/make_corpus.py into ${BENCH_DIR:-bench/out}:
# a 1 GiB text file, a 20,000-file tree and a file of 10 million distinct
# addresses.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
runs=${2:-5}
prepare mailscan-cli read_floor
cli="$build_dir/bin/mailscan-cli"
floor="$build_dir/bin/read_floor"
exts="asp,csv,eml,htm,html,htt,jsp,mht,php,shtml,txt,text,xml"
rg_globs=()
for e in ${exts//,/ }; do rg_globs+=(--iglob "*.$e"); done

compare() {
  local name=$1 label=$2 kind=$3 input=$4
  shift 4
  local globs="$*"
  for _ in $(seq "$runs"); do
    run_once "ours-$name" "$cli" -q --threads "$(nproc)" -o "$out/ours-$name.txt" "$input"
    run_once "floor-$name" "$floor" "$kind" "$input" "$(nproc)"
    run_once "rg-$name" bash -c "rg -oaN --no-filename $globs '[A-Za-z0-9._-]+@[A-Za-z0-9._-]+' '$input' | tr A-Z a-z | awk '!s[\$0]++' > '$out/theirs-$name.txt'"
  done
  local m
  m=$(medians "ours-$name" "floor-$name" "rg-$name")
  row "$label ($(wc -l <"$out/ours-$name.txt") addresses)" "$(sed -n 1p <<<"$m")" "$(sed -n 2p <<<"$m")" "$(sed -n 3p <<<"$m")"
}

what=${1:-all}
echo "$runs paired runs each, medians; $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
header "rg pipeline"
if [ "$what" = bigfile ] || [ "$what" = all ]; then
  corpus bigfile "$out/big-1024.txt" --mb 1024
  cat "$out/big-1024.txt" >/dev/null
  compare big "1 GiB file" file "$out/big-1024.txt"
fi
if [ "$what" = tree ] || [ "$what" = all ]; then
  corpus tree "$out/tree-20000" --files 20000 --mb 200
  find "$out/tree-20000" -type f -exec cat {} + >/dev/null
  compare tree "20,000-file tree" tree "$out/tree-20000" "${rg_globs[@]}"
fi
if [ "$what" = unique ] || [ "$what" = all ]; then
  corpus unique "$out/unique-10000000.txt" --count 10000000
  cat "$out/unique-10000000.txt" >/dev/null
  compare unique "10M distinct addresses" file "$out/unique-10000000.txt"
fi

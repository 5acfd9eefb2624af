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
# Corpora are made once into ${BENCH_DIR:-bench/out}: by
# ../shared/bench/make_corpus.py a 1 GiB text file and a 20,000-file tree,
# by bench/make_unique_corpus.py a file with 10 million distinct addresses.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
corpus_script="$root/../shared/bench/make_corpus.py"
out=${BENCH_DIR:-$root/bench/out}
build_dir=${BUILD_DIR:-build}
runs=${2:-5}
mkdir -p "$out"
bash scripts/install-deps.sh ripgrep time python3 bc >/dev/null
[ -x "$build_dir/bin/mailscan-cli" ] || BUILD_DIR=$build_dir bash scripts/build.sh >/dev/null
[ -x "$build_dir/bin/read_floor" ] || cmake --build "$build_dir" --target read_floor >/dev/null
cli="$root/$build_dir/bin/mailscan-cli"
floor="$root/$build_dir/bin/read_floor"
exts="asp,csv,eml,htm,html,htt,jsp,mht,php,shtml,txt,text,xml"
rg_globs=()
for e in ${exts//,/ }; do rg_globs+=(--iglob "*.$e"); done
. bench/lib.sh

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
  [ -f "$out/big.txt" ] || python3 "$corpus_script" bigfile "$out/big.txt" --mb 1024
  cat "$out/big.txt" >/dev/null
  compare big "1 GiB file" file "$out/big.txt"
fi
if [ "$what" = tree ] || [ "$what" = all ]; then
  [ -d "$out/tree" ] || python3 "$corpus_script" tree "$out/tree" --files 20000
  find "$out/tree" -type f -exec cat {} + >/dev/null
  compare tree "20,000-file tree" tree "$out/tree" "${rg_globs[@]}"
fi
if [ "$what" = unique ] || [ "$what" = all ]; then
  [ -f "$out/unique10m.txt" ] || python3 bench/make_unique_corpus.py "$out/unique10m.txt"
  cat "$out/unique10m.txt" >/dev/null
  compare unique "10M distinct addresses" file "$out/unique10m.txt"
fi

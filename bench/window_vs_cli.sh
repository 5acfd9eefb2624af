#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Both windows (offscreen) against their command-line tools on generated
# corpora: wall time, the window thread's longest stall in each phase (5 ms
# timer lateness), STOP, and peak memory, as two Markdown tables.
#   bash bench/window_vs_cli.sh [BUILD_DIR] [WORK_DIR]
# Corpora are made once by bench/make_corpus.py into WORK_DIR (default
# ${BENCH_DIR:-bench/out}). Sizes (defaults in brackets): TREES
# ["20000 200000"] files, BIG_MB [1024], DISTINCT [10000000] addresses in one
# file, LISTS ["3000000 10000000"] lines, LONG_LINE_MB [20] for a list that is
# one line.
set -euo pipefail
[ $# -ge 1 ] && export BUILD_DIR=$1
[ $# -ge 2 ] && export BENCH_DIR=$2
. "$(dirname "$0")/lib.sh"
trees=${TREES:-20000 200000}
big_mb=${BIG_MB:-1024}
distinct=${DISTINCT:-10000000}
lists=${LISTS:-3000000 10000000}
long_mb=${LONG_LINE_MB:-20}
prepare mailscan-cli listsift-cli window_bench sift_window_bench
build=$build_dir
work=$out

for n in $trees; do
  corpus tree "$work/tree-$n" --files "$n" --mb $((n / 100))
done
corpus bigfile "$work/big-$big_mb.txt" --mb "$big_mb"
corpus unique "$work/distinct-$distinct.txt" --count "$distinct" --bare
for n in $lists; do
  corpus list "$work/list-$n.txt" --lines "$n" --dup 30
done
[ -f "$work/line-$long_mb.txt" ] ||
  { head -c $((long_mb << 20)) /dev/zero | tr '\0' a; printf '@b.zz\r\n'; } >"$work/line-$long_mb.txt"

timed() { /usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -1; }
field() { tr '\t' '\n' <<<"$1" | grep -A1 -x "$2" | tail -1; }
stall() { local v; v=$(field "$1" "$2_stall_ms"); echo "${v:+$v ms}"; }
secs() { local v; v=$(field "$1" "$2_s"); echo "${v:+$v s}"; }
mb() { echo "$(($1 / 1024)) MB"; }

echo "| Kelvane | CLI | window | stall: run | STOP | export | stall: export | sort | stall: sort | quit (save) | stall: quit | CLI peak | window peak |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|"
kelvane() {
  local name=$1 route=$2; shift 2
  local cli_s cli_kb w
  read -r cli_s cli_kb < <(timed "$build/bin/mailscan-cli" -q "$route")
  w=$("$build/bin/window_bench" "$@" "$route" 2>/dev/null)
  echo "| $name | $cli_s s | $(field "$w" run_s) s | $(stall "$w" run) | – |" \
    "$(secs "$w" export) | $(stall "$w" export) | $(secs "$w" sort) | $(stall "$w" sort) |" \
    "$(field "$w" quit_s) s | $(stall "$w" quit) | $(mb "$cli_kb") | $(field "$w" peak_mb) MB |"
}
for n in $trees; do kelvane "$n-file tree" "$work/tree-$n/" --export; done
kelvane "$big_mb MB file" "$work/big-$big_mb.txt" --export
kelvane "$distinct distinct addresses" "$work/distinct-$distinct.txt" --export --sort
w=$("$build/bin/window_bench" --stop-after 1500 "$work/distinct-$distinct.txt" "$work/big-$big_mb.txt" 2>/dev/null)
echo "| STOP 1.5 s into the distinct addresses | – | $(field "$w" run_s) s | $(stall "$w" run) |" \
  "$(field "$w" stop_ms) ms | | | | | $(field "$w" quit_s) s | $(stall "$w" quit) | – | $(field "$w" peak_mb) MB |"

echo
echo "| Kelsieve | CLI | window | stall: run | save | stall: save | stall: quit | CLI peak | window peak |"
echo "|---|---|---|---|---|---|---|---|---|"
for list in $lists line; do
  if [ "$list" = line ]; then file="$work/line-$long_mb.txt" name="one $long_mb MB line"
  else file="$work/list-$list.txt" name="$list lines"; fi
  read -r cli_s cli_kb < <(timed "$build/bin/listsift-cli" dedupe -o /dev/null "$file")
  w=$("$build/bin/sift_window_bench" "$file" 2>/dev/null)
  echo "| $name | $cli_s s | $(field "$w" run_s) s | $(stall "$w" run) | $(field "$w" save_s) s |" \
    "$(stall "$w" save) | $(stall "$w" quit) | $(mb "$cli_kb") | $(field "$w" peak_mb) MB |"
done

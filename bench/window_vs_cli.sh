#!/bin/bash
# Kelvane's window (offscreen) against mailscan-cli on generated corpora:
# wall time, the window thread's longest stall (5 ms timer lateness), STOP
# and quit, and peak memory. Sizes are set by the variables below.
#   bash bench/window_vs_cli.sh [BUILD_DIR] [WORK_DIR]
set -euo pipefail
build=${1:-build}
work=${2:-/tmp/window-bench}
corpus=${CORPUS_SCRIPT:-$(dirname "$0")/../../shared/bench/make_corpus.py}
tree_files=${TREE_FILES:-20000}
big_mb=${BIG_MB:-256}
mkdir -p "$work"
[ -d "$work/tree" ] || python3 "$corpus" tree "$work/tree" --files "$tree_files" --mb $((tree_files / 100))
[ -f "$work/big.txt" ] || python3 "$corpus" bigfile "$work/big.txt" --mb "$big_mb"
if [ ! -f "$work/distinct.txt" ]; then
  python3 - "$work/distinct.txt" "${DISTINCT:-2000000}" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    for i in range(int(sys.argv[2])):
        f.write(f"u{i}@d{i % 1009}.zz\n")
PY
fi

cli() { /usr/bin/time -f "%e %M" "$build/bin/mailscan-cli" -q "$@" 2>&1 >/dev/null | tail -1; }

echo "| Job | CLI | window | UI thread's longest stall | STOP | quit (save) | CLI peak | window peak |"
echo "|---|---|---|---|---|---|---|---|"
for job in "tree:$work/tree/" "big file ${big_mb} MB:$work/big.txt" "distinct addresses:$work/distinct.txt"; do
  name=${job%%:*}; route=${job#*:}
  read -r cli_s cli_kb < <(cli "$route")
  w=$("$build/bin/window_bench" "$route")
  get() { echo "$w" | tr '\t' '\n' | grep -A1 -x "$1" | tail -1; }
  printf "| %s | %s s | %s s | %s ms | – | %s s (%s ms stall) | %s MB | %s MB |\n" "$name" "$cli_s" \
    "$(get run_s)" "$(get run_stall_ms)" "$(get quit_s)" "$(get quit_stall_ms)" $((cli_kb / 1024)) "$(get peak_mb)"
done
w=$("$build/bin/window_bench" --stop-after 1500 "$work/distinct.txt" "$work/big.txt")
get() { echo "$w" | tr '\t' '\n' | grep -A1 -x "$1" | tail -1; }
printf "| STOP 1.5 s into the distinct-address file | – | %s s | %s ms | %s ms | %s s | – | %s MB |\n" \
  "$(get run_s)" "$(get run_stall_ms)" "$(get stop_ms)" "$(get quit_s)" "$(get peak_mb)"

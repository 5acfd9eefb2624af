#!/usr/bin/env bash
# Times listsift-cli side by side with awk on address lists and prints the
# ratio and the peak memory of each (best of three runs).
#
#   bench/listsift_vs_awk.sh [LINES]     (default 2000000)
#
# The lists are made once by ../shared/bench/make_corpus.py into
# ${BENCH_DIR:-bench/out}: A with LINES lines and 30% repeats, B with half as
# many lines from the same pool, so about half of A is found in B.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
corpus_script="$root/../shared/bench/make_corpus.py"
out=${BENCH_DIR:-$root/bench/out}
lines=${1:-2000000}
build_dir=${BUILD_DIR:-build}
mkdir -p "$out"
bash scripts/install-deps.sh time python3 bc >/dev/null
[ -x "$build_dir/bin/listsift-cli" ] || BUILD_DIR=$build_dir bash scripts/build.sh >/dev/null
cli="$root/$build_dir/bin/listsift-cli"
[ -x "$cli" ] || cli="$build_dir/bin/listsift-cli"

list_a="$out/list-a-$lines.txt"
list_b="$out/list-b-$lines.txt"
[ -f "$list_a" ] || python3 "$corpus_script" list "$list_a" --lines "$lines" --dup 30
[ -f "$list_b" ] || python3 "$corpus_script" list "$list_b" --lines $((lines / 2)) --dup 30
cat "$list_a" "$list_b" >/dev/null   # warm the page cache

# Runs a command three times, prints "seconds peak_kib" of the fastest run.
measure() {
  local log best=""
  log=$(mktemp)
  for _ in 1 2 3; do
    /usr/bin/time -f '%e %M' -o "$log" "$@" >/dev/null 2>&1
    if [ -z "$best" ] || [ "$(echo "$(cut -d' ' -f1 "$log") < ${best% *}" | bc -l)" = 1 ]; then
      best=$(cat "$log")
    fi
  done
  rm -f "$log"
  echo "$best"
}

report() {
  local name=$1 ours=$2 theirs=$3 ot om tt tm
  read -r ot om <<<"$ours"
  read -r tt tm <<<"$theirs"
  printf '%-9s listsift-cli %6.2fs %8d KiB | awk %6.2fs %8d KiB | %5.1fx faster\n' \
    "$name" "$ot" "$om" "$tt" "$tm" "$(echo "$tt / $ot" | bc -l)"
}

echo "$(wc -l <"$list_a") lines in A, $(wc -l <"$list_b") in B; awk is $(readlink -f "$(command -v awk)")"

ours=$(measure "$cli" dedupe -o "$out/dedupe-ours.txt" "$list_a")
theirs=$(measure sh -c "awk '!s[\$0]++' '$list_a' > '$out/dedupe-awk.txt'")
report dedupe "$ours" "$theirs"
# awk keeps lines without "@" too; apart from those the lists must agree.
grep -a '@' "$out/dedupe-awk.txt" | cmp -s - "$out/dedupe-ours.txt" ||
  echo "dedupe: outputs differ" >&2

ours=$(measure "$cli" subtract -o "$out/subtract-ours.txt" "$list_a" "$list_b")
theirs=$(measure sh -c "awk 'NR==FNR{b[\$0];next} !(\$0 in b)' '$list_b' '$list_a' > '$out/subtract-awk.txt'")
report subtract "$ours" "$theirs"
cmp -s "$out/subtract-awk.txt" "$out/subtract-ours.txt" || echo "subtract: outputs differ" >&2

#!/usr/bin/env bash
# Times mailscan-cli side by side with a ripgrep pipeline on the same input
# and prints the ratio and the peak memory of each.
#
#   bench/mailscan_vs_rg.sh [bigfile|tree|all]
#
# Corpora are made once by ../shared/bench/make_corpus.py into
# ${BENCH_DIR:-bench/out} (a 1 GiB text file and a 20,000-file tree).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
corpus_script="$root/../shared/bench/make_corpus.py"
out=${BENCH_DIR:-$root/bench/out}
mkdir -p "$out"
bash scripts/install-deps.sh ripgrep time python3 bc >/dev/null
[ -x build/bin/mailscan-cli ] || bash scripts/build.sh >/dev/null
cli="$root/build/bin/mailscan-cli"
exts="asp,csv,eml,htm,html,htt,jsp,mht,php,shtml,txt,text,xml"
rg_globs=()
for e in ${exts//,/ }; do rg_globs+=(--iglob "*.$e"); done

# Runs a command three times, prints "seconds peak_kib" of the fastest run.
measure() {
  local log best=""
  log=$(mktemp)
  for _ in 1 2 3; do
    /usr/bin/time -f '%e %M' -o "$log" "$@" >/dev/null 2>&1
    if [ -z "$best" ] || [ "$(echo "$(cut -d' ' -f1 "$log") < $(echo "$best" | cut -d' ' -f1)" | bc)" = 1 ]; then
      best=$(cat "$log")
    fi
  done
  rm -f "$log"
  echo "$best"
}

compare() {
  local name=$1 input=$2
  shift 2
  sync
  cat "$input" >/dev/null 2>&1 || true   # warm the page cache for a file
  local ours theirs
  ours=$(measure "$cli" -q --threads "$(nproc)" -o "$out/ours.txt" "$input")
  theirs=$(measure bash -c "rg -oaN --no-filename $* '[A-Za-z0-9._-]+@[A-Za-z0-9._-]+' '$input' | tr A-Z a-z | awk '!s[\$0]++' > '$out/theirs.txt'")
  read -r ot om <<<"$ours"
  read -r tt tm <<<"$theirs"
  printf '%-8s mailscan-cli %6.2fs %7d KiB | rg pipeline %6.2fs %7d KiB | %5.1fx faster, %d addresses\n' \
    "$name" "$ot" "$om" "$tt" "$tm" "$(echo "$tt / $ot" | bc -l)" "$(wc -l < "$out/ours.txt")"
}

what=${1:-all}
if [ "$what" = bigfile ] || [ "$what" = all ]; then
  [ -f "$out/big.txt" ] || python3 "$corpus_script" bigfile "$out/big.txt" --mb 1024
  compare bigfile "$out/big.txt"
fi
if [ "$what" = tree ] || [ "$what" = all ]; then
  [ -d "$out/tree" ] || python3 "$corpus_script" tree "$out/tree" --files 20000
  find "$out/tree" -type f -exec cat {} + >/dev/null
  compare tree "$out/tree" "${rg_globs[@]}"
fi

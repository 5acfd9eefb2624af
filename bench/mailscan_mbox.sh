#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times mailscan-cli on a 1 GiB mbox (read through the MIME decoder) against
# the same on the 1 GiB plain-text file, and prints the speed of each, the
# ratio, and the peak memory.
#
#   bench/mailscan_mbox.sh
#
# Corpora go to ${BENCH_DIR:-bench/out}: big.txt from
# ../shared/bench/make_corpus.py, big.mbox made from it by bench/make_mbox.py
# (messages in turn 7bit, quoted-printable, base64 and multipart/alternative).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${BENCH_DIR:-$root/bench/out}
mkdir -p "$out"
bash scripts/install-deps.sh time python3 bc >/dev/null
[ -x build/bin/mailscan-cli ] || bash scripts/build.sh >/dev/null
cli="$root/build/bin/mailscan-cli"
[ -f "$out/big.txt" ] || python3 "$root/../shared/bench/make_corpus.py" bigfile "$out/big.txt" --mb 1024
[ -f "$out/big.mbox" ] || python3 "$root/bench/make_mbox.py" "$out/big.txt" "$out/big.mbox" --mb 1024

# Best of three runs: "seconds cpu_seconds peak_kib". CPU time is printed
# too, since on a shared machine the wall clock says more about the others.
measure() {
  local log best="" line
  log=$(mktemp)
  for _ in 1 2 3; do
    /usr/bin/time -f '%e %U %S %M' -o "$log" "$@" >/dev/null 2>&1
    line=$(awk '{printf "%s %.2f %s\n", $1, $2 + $3, $4}' "$log")
    if [ -z "$best" ] || [ "$(echo "${line%% *} < ${best%% *}" | bc)" = 1 ]; then best=$line; fi
  done
  rm -f "$log"
  echo "$best"
}

declare -A secs
for input in big.txt big.mbox; do
  cat "$out/$input" >/dev/null
  read -r t c m <<<"$(measure "$cli" -q --threads "$(nproc)" -o "$out/ours-$input.out" "$out/$input")"
  mb=$(($(stat -c %s "$out/$input") >> 20))
  secs[$input]=$t
  printf '%-9s %6.2fs (cpu %6.2fs) %7.0f MiB/s %7d KiB, %d addresses\n' \
    "$input" "$t" "$c" "$(echo "$mb / $t" | bc -l)" "$m" "$(wc -l < "$out/ours-$input.out")"
done
printf 'mbox speed / plain-text speed: %.2f\n' "$(echo "${secs[big.txt]} / ${secs[big.mbox]}" | bc -l)"

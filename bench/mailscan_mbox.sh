#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times mailscan-cli on a 1 GiB mbox (read through the MIME decoder) against
# the same on the 1 GiB plain-text file, and prints the speed of each, the
# ratio, and the peak memory.
#
#   bench/mailscan_mbox.sh
#
# Corpora are made once by bench/make_corpus.py into ${BENCH_DIR:-bench/out}:
# big-1024.txt, and big-1024.mbox made from it (messages in turn 7bit,
# quoted-printable, base64 and multipart/alternative).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
prepare mailscan-cli
cli="$build_dir/bin/mailscan-cli"
corpus bigfile "$out/big-1024.txt" --mb 1024
corpus mbox "$out/big-1024.mbox" --text "$out/big-1024.txt" --mb 1024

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
for input in big-1024.txt big-1024.mbox; do
  cat "$out/$input" >/dev/null
  read -r t c m <<<"$(measure "$cli" -q --threads "$(nproc)" -o "$out/ours-$input.out" "$out/$input")"
  mb=$(($(stat -c %s "$out/$input") >> 20))
  secs[$input]=$t
  printf '%-13s %6.2fs (cpu %6.2fs) %7.0f MiB/s %7d KiB, %d addresses\n' \
    "$input" "$t" "$c" "$(echo "$mb / $t" | bc -l)" "$m" "$(wc -l < "$out/ours-$input.out")"
done
printf 'mbox speed / plain-text speed: %.2f\n' "$(echo "${secs[big-1024.txt]} / ${secs[big-1024.mbox]}" | bc -l)"

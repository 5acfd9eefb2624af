#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One mailscan-cli search cut into shards that GNU parallel runs, here or on
# other hosts, and merged into the very result of one search (a CSV).
#
#   shard-parallel.sh [options] ROUTE...
#     -n N        shards (default 16)
#     -j N        jobs at once on each host (default: one per core)
#     -S LOGINS   run on these hosts (parallel's --sshlogin, ":" is this one);
#                 they see the files, this folder and the work folder at the
#                 same paths, unless -t
#     -t          send each shard's files to its host and the part back
#                 (parallel's --transferfile and --return)
#     -e LIST     the extensions to search (mailscan-cli --ext)
#     -d DIR      the work folder for the list, the shards and the parts
#                 (default: a temporary folder, removed at the end)
#     -o FILE     the merged CSV (default: standard output)
#   MAILSCAN_CLI names the program (default: mailscan-cli on the PATH).
#
# Exit status: as mailscan-cli's; 2 when a route or file could not be read
# (the rest is searched and merged), 1 when a shard or the merge failed.
set -euo pipefail

shards=16 jobs="" logins="" transfer=0 ext="" work="" output=""
while getopts "n:j:S:te:d:o:" opt; do
  case $opt in
    n) shards=$OPTARG ;;
    j) jobs=$OPTARG ;;
    S) logins=$OPTARG ;;
    t) transfer=1 ;;
    e) ext=$OPTARG ;;
    d) work=$OPTARG ;;
    o) output=$OPTARG ;;
    *) sed -n '2,/^set/{/^#  /p}' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "shard-parallel.sh: no ROUTE" >&2; exit 2; }
[ -z "$output" ] || output=$(realpath -m "$output")
cli=$(command -v "${MAILSCAN_CLI:-mailscan-cli}") || { echo "shard-parallel.sh: no mailscan-cli" >&2; exit 2; }

if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"
work=$(cd "$work" && pwd)
search=("$cli" -q)
[ -z "$ext" ] || search+=(--ext "$ext")

# 1. The files one search would read, in its order; 2 is kept for the end.
status=0
"${search[@]}" --files -0 -o "$work/list" "$@" || status=$?
[ "$status" -le 2 ] || exit "$status"

# 2. Contiguous shards of the list, named so that their order is the
#    names' order; empty ones are left out.
rm -f "$work"/shard.*
split -t '\0' -e -n "l/$shards" -a 6 -d "$work/list" "$work/shard."
cd "$work"
list=(shard.??????)
[ -e "${list[0]}" ] || list=()

# 3. A search per shard. Exit 2 (a file that could not be read) still
#    leaves the part whole.
args=(--will-cite --joblog joblog)
[ -z "$jobs" ] || args+=(-j "$jobs")
[ -z "$logins" ] || args+=(-S "$logins")
if [ ${#list[@]} -gt 0 ]; then
  printf -v cmd '%q ' "${search[@]}"
  if [ "$transfer" -eq 1 ]; then
    # The files travel in a tar beside the shard; on the host they lie under
    # a folder of their own, whose name is taken off the part's file names.
    for s in "${list[@]}"; do sed -z 's|^/||' "$s" | tar --null -C / -T - -cf "$s.tar"; done
    job='d=$(mktemp -d) && tar -xf {}.tar -C "$d" && sed -z "s|^|$d|" {} >{}.here &&
      '"$cmd"'--files-from {}.here -0 --format csv -o {}.csv; s=$?;
      sed -i "s|,$d/|,/|; s|,\"$d/|,\"/|" {}.csv; rm -rf "$d" {}.here; exit $s'
    parallel "${args[@]}" --transferfile {} --transferfile {}.tar --return {}.csv --cleanup "$job" \
      ::: "${list[@]}" || true
  else
    parallel "${args[@]}" --workdir "$work" "$cmd --files-from {} -0 --format csv -o {}.csv" \
      ::: "${list[@]}" || true
  fi
  # The joblog's seventh column is each job's exit status.
  worst=$(awk 'NR > 1 { if ($7 != 0 && $7 != 2) bad = 1; else if ($7 == 2) two = 1 }
               END { print bad ? 1 : two ? 2 : 0 }' joblog)
  jobsRun=$(($(wc -l <joblog) - 1))
  if [ "$worst" -eq 1 ] || [ "$jobsRun" -ne ${#list[@]} ]; then
    echo "shard-parallel.sh: a shard failed; see $work/joblog" >&2
    trap - EXIT
    exit 1
  fi
  [ "$worst" -eq 0 ] || status=2
fi

# 4. The parts, in shard order, into one result.
parts=()
for s in "${list[@]}"; do parts+=("$s.csv"); done
if [ ${#parts[@]} -eq 0 ]; then
  printf 'address,count,first_file\r\n' >empty.csv
  parts=(empty.csv)
fi
merge=("$cli" --merge --format csv)
[ -z "$output" ] || merge+=(-o "$output")
"${merge[@]}" "${parts[@]}" || exit $?
exit "$status"

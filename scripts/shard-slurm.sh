#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One mailscan-cli search cut into shards that a Slurm array job searches,
# and a merge job, run when every shard succeeded, that makes the very
# result of one search (a CSV). Run on a host that sees the files; the work
# folder must lie on a file system that the compute nodes share.
#
#   shard-slurm.sh [options] -d DIR ROUTE...
#     -d DIR      the shared work folder: the list, the shards, the parts,
#                 the jobs' logs and, unless -o, the result (DIR/result.csv)
#     -n N        shards, and tasks of the array job (default 16)
#     -e LIST     the extensions to search (mailscan-cli --ext)
#     -o FILE     the merged CSV (default DIR/result.csv)
#     -w          wait for the merge job and exit with its status
#     further sbatch options (partition, account, time) in SBATCH_* variables
#   MAILSCAN_CLI names the program (default: mailscan-cli on the PATH); it
#   must be there on the compute nodes too.
#
# Prints the merge job's id. A shard that meets a file it cannot read is
# searched whole and the merge then exits 2, as one search would.
set -euo pipefail

shards=16 ext="" work="" output="" wait=0
while getopts "d:n:e:o:w" opt; do
  case $opt in
    d) work=$OPTARG ;;
    n) shards=$OPTARG ;;
    e) ext=$OPTARG ;;
    o) output=$OPTARG ;;
    w) wait=1 ;;
    *) sed -n '2,/^set/{/^#  /p}' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ -n "$work" ] && [ $# -gt 0 ] || { echo "shard-slurm.sh: needs -d DIR and a ROUTE" >&2; exit 2; }
cli=$(command -v "${MAILSCAN_CLI:-mailscan-cli}") || { echo "shard-slurm.sh: no mailscan-cli" >&2; exit 2; }
mkdir -p "$work"
work=$(cd "$work" && pwd)
output=$(realpath -m "${output:-$work/result.csv}")
search=("$cli" -q)
[ -z "$ext" ] || search+=(--ext "$ext")

# 1. The files one search would read, in its order; 2. contiguous shards.
status=0
"${search[@]}" --files -0 -o "$work/list" "$@" || status=$?
[ "$status" -le 2 ] || exit "$status"
rm -f "$work"/shard.* "$work"/unreadable.*
split -t '\0' -e -n "l/$shards" -a 6 -d "$work/list" "$work/shard."
count=$(find "$work" -maxdepth 1 -name 'shard.??????' | wc -l)
# A route that could not be read counts as a shard's unreadable file.
[ "$status" -eq 0 ] || : >"$work/unreadable.list"

printf -v search_cmd '%q ' "${search[@]}"
printf -v q_cli '%q' "$cli"
printf -v q_output '%q' "$output"

# 3. The array job: task i searches shard i. Exit 2 leaves its part whole,
#    so it is noted for the merge and the task succeeds.
dependency=()
if [ "$count" -gt 0 ]; then
  array=$(sbatch --parsable --job-name=mailscan-shards --array="0-$((count - 1))" \
    --output="$work/shard.%a.log" --chdir="$work" --wrap \
    "s=\$(printf 'shard.%06d' \"\$SLURM_ARRAY_TASK_ID\"); ${search_cmd}--files-from \"\$s\" -0 \
--format csv -o \"\$s.csv\"; r=\$?; if [ \$r -eq 2 ]; then : >\"unreadable.\$s\"; r=0; fi; exit \$r")
  dependency=(--dependency="afterok:${array%%;*}")
fi

# 4. The merge job, once every task succeeded: the parts in shard order.
merge=$(sbatch --parsable --job-name=mailscan-merge "${dependency[@]}" --kill-on-invalid-dep=yes \
  --output="$work/merge.log" --chdir="$work" --wrap \
  "set -- shard.??????.csv; [ -e \"\$1\" ] || { printf 'address,count,first_file\\r\\n' >empty.csv; set -- empty.csv; }
$q_cli --merge --format csv -o $q_output \"\$@\" || exit \$?
if ls unreadable.* >/dev/null 2>&1; then exit 2; fi")
echo "$merge"
[ "$wait" -eq 1 ] || exit 0
# sbatch --wait would wait at the array job's submission too: poll the merge
# job instead, until it has ended one way or another.
misses=0
while :; do
  info=$(scontrol show job "$merge" 2>/dev/null || true)
  state=$(sed -n 's/.*JobState=\([A-Z_]*\).*/\1/p' <<<"$info" | head -1)
  case $state in
    PENDING | RUNNING | CONFIGURING | COMPLETING | SUSPENDED | REQUEUED | RESIZING) sleep 1 ;;
    "")
      misses=$((misses + 1))
      [ "$misses" -lt 30 ] || { echo "shard-slurm.sh: job $merge is gone" >&2; exit 1; }
      sleep 1
      ;;
    COMPLETED) exit 0 ;;
    FAILED) exit "$(sed -n 's/.* ExitCode=\([0-9]*\):.*/\1/p' <<<"$info" | head -1)" ;;
    *) echo "shard-slurm.sh: the merge job ended $state; see $work/*.log" >&2; exit 1 ;;
  esac
done

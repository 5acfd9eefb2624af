#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/shard-slurm.sh on a single-node Slurm started here for the test:
# munged, slurmctld and slurmd with a throwaway key and configuration in a
# temporary folder, stopped at the end with every process they started.
# The merged CSV is one search's. Needs root; skipped (77) without it.
set -euo pipefail
. "$(dirname "$0")/recipe_lib.sh"
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: the single-node Slurm of this test is started as root, and this is not root"
  exit 77
fi
PATH=$PATH:/usr/sbin:/sbin
for tool in munged slurmctld slurmd sbatch scontrol sinfo parallel; do
  command -v "$tool" >/dev/null || fail "$tool is missing: bash scripts/install-deps.sh --tests"
done

tmp=$(mktemp -d /tmp/kel-slurm.XXXXXX)
chmod 700 "$tmp"
export SLURM_CONF=$tmp/slurm.conf

# The daemons carry a mark in their environment that their job steps
# inherit and nothing else here holds.
mark="KELVANE_SLURM_TEST=$tmp"
# Every process started for the test: the daemons by their pid files, then
# any other that bears the mark.
ours() {
  local f pid
  for f in "$tmp"/*.pid; do [ -s "$f" ] && cat "$f"; done
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    grep -qsaF "$mark" "/proc/$pid/environ" 2>/dev/null && echo "$pid"
  done
  return 0
}
stop_all() {
  local pids pid round
  for round in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do
    pids=$(ours | sort -u)
    [ -n "$pids" ] || break
    for pid in $pids; do
      [ "$round" -lt 15 ] && kill -TERM "$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
    done
    sleep 0.5
  done
  pids=$(ours | sort -u)
  if [ -n "$pids" ]; then
    echo "FAIL: processes left: $pids" >&2
    return 1
  fi
}
cleanup() {
  local status=$?
  stop_all || status=1
  if [ "$status" -ne 0 ]; then
    for log in "$tmp"/*.log "$tmp"/work/*.log; do
      [ -f "$log" ] && { echo "== $log"; tail -20 "$log"; } >&2
    done
  fi
  rm -rf "$tmp"
  exit "$status"
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

mkdir -p "$tmp/state" "$tmp/spool"
head -c 1024 /dev/urandom >"$tmp/munge.key"
chmod 400 "$tmp/munge.key"
env "$mark" munged --key-file="$tmp/munge.key" --socket="$tmp/munge.socket" --pid-file="$tmp/munged.pid" \
  --log-file="$tmp/munged.log" --seed-file="$tmp/munged.seed" --force ||
  fail "munged did not start"

node=$(hostname -s)
: >"$tmp/plugstack.conf"
cat >"$SLURM_CONF" <<CONF
ClusterName=kelvane-test
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$tmp/munge.socket
CredType=cred/munge
StateSaveLocation=$tmp/state
SlurmdSpoolDir=$tmp/spool
SlurmctldPidFile=$tmp/slurmctld.pid
SlurmdPidFile=$tmp/slurmd.pid
SlurmctldLogFile=$tmp/slurmctld.log
SlurmdLogFile=$tmp/slurmd.log
PlugStackConfig=$tmp/plugstack.conf
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
MpiDefault=none
ReturnToService=2
MailProg=/bin/true
NodeName=$node NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=test Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF

env "$mark" slurmctld -f "$SLURM_CONF" || fail "slurmctld did not start"
env "$mark" slurmd -f "$SLURM_CONF" || fail "slurmd did not start"
for _ in $(seq 120); do
  [ "$(sinfo -h -n "$node" -o %T 2>/dev/null)" = idle ] && break
  sleep 0.5
done
[ "$(sinfo -h -n "$node" -o %T 2>/dev/null)" = idle ] || fail "the node never became idle"

make_tree "$tmp/tree"
bash "$SOURCE_DIR/scripts/shard-slurm.sh" -w -n 5 -d "$tmp/work" "$tmp/tree" >"$tmp/job" \
  2>"$tmp/err" || fail "the recipe failed: $(cat "$tmp/err")"
[ "$(ls "$tmp/work"/shard.??????.csv | wc -l)" -eq 5 ] || fail "not five parts"
same_as_one_search "$tmp/tree" "$tmp/work/result.csv"
echo "slurm recipe: the merge job's CSV equals one search"

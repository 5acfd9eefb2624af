# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the comparison scripts: paired runs and their medians.
#
# run_once NAME CMD...  appends "NAME wall cpu peak_kib" to $samples
# table NAME...         prints each name's median wall and CPU seconds and its
#                       highest peak memory: "NAME wall cpu peak_kib"
samples=$(mktemp)
trap 'rm -f "$samples"' EXIT

run_once() {
  local name=$1 log
  shift
  log=$(mktemp)
  /usr/bin/time -f '%e %U %S %M' -o "$log" "$@" >/dev/null 2>&1 || true
  read -r wall user sys peak <"$log"
  rm -f "$log"
  echo "$name $wall $(echo "$user + $sys" | bc -l) $peak" >>"$samples"
}

medians() {
  python3 - "$samples" "$@" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
for name in sys.argv[2:]:
    mine = [r for r in rows if r[0] == name]
    wall = statistics.median(float(r[1]) for r in mine)
    cpu = statistics.median(float(r[2]) for r in mine)
    peak = max(int(r[3]) for r in mine)
    print(name, "%.3f" % wall, "%.3f" % cpu, peak)
PY
}

# row JOB OURS FLOOR OTHER: one table line from three medians lines.
row() {
  python3 - "$@" <<'PY'
import sys
job, ours, floor, other = sys.argv[1], sys.argv[2].split(), sys.argv[3].split(), sys.argv[4].split()
def cell(m): return "%.2f s (CPU %.2f s)" % (float(m[1]), float(m[2]))
def ratio(a, b): return "%.2f× wall, %.2f× CPU" % (float(a[1]) / float(b[1]), float(a[2]) / float(b[2]))
floor_cell = cell(floor) if floor[1] != "-" else "–"
vs_floor = ratio(ours, floor) if floor[1] != "-" else "–"
print("| %s | %s | %s | %s | %s | %s | %.0f MB |" % (
    job, cell(ours), floor_cell, cell(other), vs_floor, ratio(other, ours), int(ours[3]) / 1024))
PY
}

header() {
  echo "| Job | ours | floor | $1 | ours / floor | $1 / ours | our peak memory |"
  echo "|---|---|---|---|---|---|---|"
}

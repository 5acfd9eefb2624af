# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Shared by the comparison scripts: set-up from a bare clone, corpora, paired
# runs and their medians. Everything comes from the repository and Debian.
#
# root, build_dir, out  the clone, the build folder (${BUILD_DIR:-build}) and
#                       where corpora and outputs go (${BENCH_DIR:-bench/out})
# prepare TARGET...     installs what the benchmarks need and builds the
#                       targets (nothing to do when they are up to date)
# corpus KIND PATH ARG... bench/make_corpus.py KIND PATH ARG..., unless PATH
#                       is there already
# run_once NAME CMD...  appends "NAME wall cpu peak_kib" to $samples
# medians NAME...       prints each name's median wall and CPU seconds and its
#                       highest peak memory: "NAME wall cpu peak_kib"
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-build}
case $build_dir in /*) ;; *) build_dir=$root/$build_dir ;; esac
out=${BENCH_DIR:-$root/bench/out}
mkdir -p "$out"
samples=$(mktemp)
trap 'rm -f "$samples"' EXIT

prepare() {
  bash "$root/scripts/install-deps.sh" --bench >&2
  local args=(-DBUILD_BENCHMARKS=ON)
  # A new build folder leaves out the tests, which need packages of their own.
  [ -f "$build_dir/CMakeCache.txt" ] || args+=(-DBUILD_TESTING=OFF)
  # Always built: a program older than the sources would be timed otherwise.
  BUILD_DIR=$build_dir TARGETS="$*" bash "$root/scripts/build.sh" "${args[@]}" >&2
}

corpus() {
  local kind=$1 path=$2
  shift 2
  [ -e "$path" ] && return
  echo "making $path" >&2
  # Under a temporary name until whole, so that a run cut short never leaves
  # a part taken for the corpus.
  rm -rf "$path.part"
  python3 "$root/bench/make_corpus.py" "$kind" "$path.part" "$@"
  mv "$path.part" "$path"
}

run_once() {
  local name=$1 log
  shift
  log=$(mktemp)
  /usr/bin/time -f '%e %U %S %M' -o "$log" "$@" >/dev/null 2>&1 ||
    echo "$name: failed: $*" >&2
  # A failed command's log starts with a line of its own.
  read -r wall user sys peak < <(tail -1 "$log")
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
def times(x, y): return "%.2f×" % (float(x) / float(y)) if float(y) > 0 else "–"
def ratio(a, b): return "%s wall, %s CPU" % (times(a[1], b[1]), times(a[2], b[2]))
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

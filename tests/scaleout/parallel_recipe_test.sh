#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/shard-parallel.sh with local jobs: the merged CSV is one search's.
# The second run sends each shard through the path that remote hosts take
# (a tar of its files searched under a folder of its own), here on this
# host.
set -euo pipefail
. "$(dirname "$0")/recipe_lib.sh"
command -v parallel >/dev/null || fail "GNU parallel is missing: bash scripts/install-deps.sh --tests"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
make_tree "$tmp/tree"
recipe="$SOURCE_DIR/scripts/shard-parallel.sh"

bash "$recipe" -n 7 -j 2 -o "$tmp/local.csv" "$tmp/tree" 2>"$tmp/err" || fail "$(cat "$tmp/err")"
same_as_one_search "$tmp/tree" "$tmp/local.csv"

bash "$recipe" -n 3 -S : -t -d "$tmp/work" -o "$tmp/sent.csv" "$tmp/tree" 2>"$tmp/err" ||
  fail "$(cat "$tmp/err")"
same_as_one_search "$tmp/tree" "$tmp/sent.csv"
[ "$(ls "$tmp/work"/shard.??????.csv | wc -l)" -eq 3 ] || fail "not three parts"

# A route that cannot be read: named, the rest merged, exit 2.
status=0
bash "$recipe" -n 2 -o "$tmp/rest.csv" "$tmp/tree" "$tmp/missing" 2>"$tmp/err" || status=$?
[ "$status" -eq 2 ] || fail "exit $status, not 2, for a missing route"
grep -q "cannot open $tmp/missing" "$tmp/err" || fail "the missing route is not named"
same_as_one_search "$tmp/tree" "$tmp/rest.csv"
echo "parallel recipe: every merge equals one search"

# SPDX-License-Identifier: GPL-3.0-or-later
# What the recipe tests share: a generated tree, one search of it and the
# comparison. Needs MAILSCAN_CLI and SOURCE_DIR.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A tree of mixed files, folders within folders, repeats across files.
make_tree() {
  python3 "$SOURCE_DIR/bench/make_corpus.py" tree "$1" --files 400 --mb 4 --seed 5 >/dev/null
}

# The merged CSV must be the bytes of one search's CSV.
same_as_one_search() { # TREE MERGED
  "$MAILSCAN_CLI" -q --format csv -o "$2.whole" "$1" || fail "the search of $1 failed"
  [ "$(wc -l <"$2.whole")" -gt 100 ] || fail "the search found next to nothing"
  cmp "$2.whole" "$2" || fail "$2 differs from one search's CSV"
}

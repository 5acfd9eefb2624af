#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Precision and recall of mailscan-cli, with and without --known-tlds, beside
# the rg pipeline, on real mail and web pages that Debian packages ship
# (docs/precision.md). Installs those packages, copies the corpus out of them
# into ${BENCH_DIR:-bench/out}/precision, runs the tools on its mail and web
# halves and scores each list against the hand-checked verdicts in
# bench/precision/ (a hash of each address, so that the addresses themselves
# are not copied into this repository). A find without a verdict is named,
# for checking by hand.
#
#   bench/precision.sh
set -euo pipefail
. "$(dirname "$0")/lib.sh"
prepare mailscan-cli
bash "$root/scripts/install-deps.sh" libpython3.11-testsuite git-doc \
  golang-github-jhillyerd-enmime-dev debian-reference-en >&2
cli="$build_dir/bin/mailscan-cli"

# Messages of Python's email tests and of enmime's tests (as .eml), git's
# how-to notes (mail kept as text), the HTML pages of git and of the Debian
# Reference.
corpus="$out/precision/corpus"
rm -rf "$corpus"
mkdir -p "$corpus"/mail/python "$corpus"/mail/enmime "$corpus"/mail/git-howto \
  "$corpus"/web/debian-reference "$corpus"/web/git-doc
for f in /usr/lib/python3.11/test/test_email/data/msg_*.txt; do
  cp "$f" "$corpus/mail/python/$(basename "$f" .txt).eml"
done
enmime=/usr/share/gocode/src/github.com/jhillyerd/enmime/testdata
for f in "$enmime"/mail/*.raw "$enmime"/low-quality/*.raw; do
  cp "$f" "$corpus/mail/enmime/$(basename "$(dirname "$f")")-$(basename "$f" .raw).eml"
done
cp /usr/share/doc/git-doc/howto/*.txt "$corpus/mail/git-howto/"
cp /usr/share/debian-reference/*.en.html "$corpus/web/debian-reference/"
dpkg -L git-doc | grep '\.html$' | while read -r f; do
  cp "$f" "$corpus/web/git-doc/$(echo "${f#/usr/share/doc/git-doc/}" | tr / _)"
done

for half in mail web; do
  lists="$out/precision/$half"
  "$cli" -q -o "$lists-ours.txt" "$corpus/$half"
  "$cli" -q --known-tlds -o "$lists-ours-known-tlds.txt" "$corpus/$half"
  rg -oaN --no-filename --iglob '*.eml' --iglob '*.txt' --iglob '*.html' \
    '[A-Za-z0-9._-]+@[A-Za-z0-9._-]+' "$corpus/$half" | tr A-Z a-z | awk '!s[$0]++' \
    >"$lists-rg.txt"
  echo "$half: $(find "$corpus/$half" -type f | wc -l) files"
  python3 "$root/bench/precision/score.py" "$root/bench/precision/verdicts-$half.tsv" \
    "ours=$lists-ours.txt" "ours --known-tlds=$lists-ours-known-tlds.txt" "rg=$lists-rg.txt"
done

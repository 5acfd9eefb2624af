#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the .deb from a built tree, unpacks it into a scratch root with
# dpkg-deb -x, checks its fields and files, runs the installed command-line
# tools, validates the desktop files, the AppStream metainfo and the manual
# pages, and runs lintian --pedantic, which must report no error and no
# warning (the notes that stay are justified in cmake/kelvane.lintian-overrides).
# Usage: check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "no single .deb in ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
echo "made $(basename "$deb")"

# Fields: the libraries come from dpkg-shlibdeps, so Qt and libc must be there.
depends=$(dpkg-deb --field "$deb" Depends)
recommends=$(dpkg-deb --field "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 fonts-dejavu-core libpsl5 publicsuffix; do
  grep -qE "(^|, )${lib//+/\\+}( |,|$)" <<<"$depends" || fail "Depends lacks $lib"
done
grep -qE "(^|, )xdg-utils( |,|$)" <<<"$recommends" || fail "Recommends lacks xdg-utils"
[ "$(dpkg-deb --field "$deb" Package)" = kelvane ] || fail "package name is not kelvane"

root=$work/root
dpkg-deb -x "$deb" "$root"
expected=(
  usr/bin/mailscan usr/bin/listsift usr/bin/mailscan-cli usr/bin/listsift-cli
  usr/share/kelvane/help.html usr/share/kelvane/translations/kelvane_de.qm
  usr/share/kelvane/scripts/shard-parallel.sh usr/share/kelvane/scripts/shard-slurm.sh
  usr/share/applications/example.kelvane.kelvane.desktop
  usr/share/applications/example.kelvane.kelsieve.desktop
  usr/share/metainfo/example.kelvane.kelvane.metainfo.xml
  usr/share/metainfo/example.kelvane.kelsieve.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/example.kelvane.kelvane.svg
  usr/share/icons/hicolor/scalable/apps/example.kelvane.kelsieve.svg
  usr/share/man/man1/mailscan.1.gz usr/share/man/man1/listsift.1.gz
  usr/share/man/man1/mailscan-cli.1.gz usr/share/man/man1/listsift-cli.1.gz
  usr/share/bash-completion/completions/mailscan-cli
  usr/share/bash-completion/completions/listsift-cli
  usr/share/zsh/vendor-completions/_mailscan-cli usr/share/zsh/vendor-completions/_listsift-cli
  usr/share/fish/vendor_completions.d/mailscan-cli.fish
  usr/share/fish/vendor_completions.d/listsift-cli.fish
  usr/share/doc/kelvane/copyright usr/share/doc/kelvane/changelog.gz
  usr/share/lintian/overrides/kelvane
)
for size in 16 22 24 32 48 64 128 256; do
  for id in example.kelvane.kelvane example.kelvane.kelsieve; do
    png=usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    expected+=("$png")
    [ -f "$root/$png" ] && ! file "$root/$png" | grep -q "PNG image data, $size x $size," &&
      fail "$png is not a $size x $size PNG"
  done
done
for f in "${expected[@]}"; do
  [ -f "$root/$f" ] || fail "missing /$f"
done
for program in bin/mailscan bin/listsift bin/mailscan-cli bin/listsift-cli \
               share/kelvane/scripts/shard-parallel.sh share/kelvane/scripts/shard-slurm.sh; do
  [ -x "$root/usr/$program" ] || fail "/usr/$program is not executable"
done

# Licence: a DEP-5 copyright file whose paragraph for every file names
# GPL-3+ and whose licence paragraph points at Debian's copy of the text; the
# metainfo says the same in SPDX terms.
copyright=$root/usr/share/doc/kelvane/copyright
if [ -f "$copyright" ]; then
  [ "$(head -1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "copyright does not start with the DEP-5 Format line"
  awk -v RS= '/^Files: \*\n/ && /\nCopyright: [^\n]+/ && /\nLicense: GPL-3\+(\n|$)/ { ok = 1 } END { exit !ok }' \
    "$copyright" || fail "copyright has no 'Files: *' paragraph with a Copyright and License: GPL-3+"
  awk -v RS= '/^License: GPL-3\+\n/ && /\/usr\/share\/common-licenses\/GPL-3"/ { ok = 1 } END { exit !ok }' \
    "$copyright" || fail "copyright has no GPL-3+ licence paragraph naming /usr/share/common-licenses/GPL-3"
fi
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
  grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "$(basename "$metainfo") does not name GPL-3.0-or-later as project_license"
done

# The installed tools run from the scratch root and know their version.
version=$(dpkg-deb --field "$deb" Version)
for cli in mailscan-cli:Kelvane listsift-cli:Kelsieve; do
  program=${cli%%:*}
  expected="$program (${cli#*:}) $version"
  if ! out=$("$root/usr/bin/$program" --version 2>&1); then
    fail "$program --version failed: $out"
  elif [ "$out" != "$expected" ]; then
    fail "$program --version printed '$out', not '$expected'"
  fi
done
printf 'a@example.org\nb@example.org\na@example.org\n' >"$work/list.txt"
[ "$("$root/usr/bin/mailscan-cli" -q "$work/list.txt")" = $'a@example.org\nb@example.org' ] ||
  fail "installed mailscan-cli found the wrong addresses"
[ "$("$root/usr/bin/listsift-cli" dedupe "$work/list.txt" 2>/dev/null)" = $'a@example.org\nb@example.org' ] ||
  fail "installed listsift-cli deduped wrongly"

# Validators.
for desktop in "$root"/usr/share/applications/*.desktop; do
  desktop-file-validate "$desktop" || fail "desktop-file-validate $(basename "$desktop")"
done
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml ||
  fail "appstreamcli validate"
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
# Every option --help shows is in the manual page and the completions.
for program in mailscan-cli listsift-cli; do
  page=$(zcat "$root/usr/share/man/man1/$program.1.gz" | LC_ALL=C groff -man -Tascii -P-cbou 2>/dev/null)
  for option in $("$root/usr/bin/$program" --help | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u); do
    grep -qF -- "$option" <<<"$page" || fail "$program.1 lacks $option"
    for completion in "$root/usr/share/bash-completion/completions/$program" \
      "$root/usr/share/zsh/vendor-completions/_$program" \
      "$root/usr/share/fish/vendor_completions.d/$program.fish"; do
      grep -qE -- "(--|-l )${option#--}\b" "$completion" || fail "$(basename "$completion") lacks $option"
    done
  done
done
# Bash completion, with bash-completion's helpers, as a shell would call it.
completions() { # TOOL WORD... -> the candidates for the last WORD
  bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$0/usr/share/bash-completion/completions/$1"
    COMP_WORDS=("${@:1}"); COMP_CWORD=$(($# - 1)); COMP_LINE="${*:1}"; COMP_POINT=${#COMP_LINE}
    function=$(complete -p "$1" | sed -E "s/.*-F ([^ ]+).*/\1/")
    "$function" "$1" "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd " "' "$root" "$@"
}
expect_completions() { # EXPECTED TOOL WORD...
  local expected=$1 got
  shift
  got=$(completions "$@") || fail "completing '$*' failed"
  [ "$got" = "$expected" ] || fail "completing '$*' gave '$got', not '$expected'"
}
expect_completions "dedupe subtract" listsift-cli ""
expect_completions "--found" listsift-cli subtract --fo
expect_completions "" listsift-cli dedupe --fo
expect_completions "--keep-domains --keep-names" mailscan-cli --keep
expect_completions "'<< INTERNET TEMP FILES >>'" mailscan-cli '"<<'
expect_completions "csv text" mailscan-cli --format ""
expect_completions "crlf lf" mailscan-cli --line-ending ""
expect_completions "1 128 16" mailscan-cli --threads 1
expect_completions "crlf" listsift-cli --line-ending c

# lintian, pedantic: errors and warnings fail; infos and pedantic notes are
# shown, and those that stay are overridden with a reason.
lintian_out=$(lintian --pedantic --display-info "$deb" 2>&1) || true
[ -n "$lintian_out" ] && echo "$lintian_out"
grep -qE '^[EW]: ' <<<"$lintian_out" && fail "lintian reports errors or warnings"

if [ $failures -ne 0 ]; then
  echo "$failures package checks failed" >&2
  exit 1
fi
echo "package checks passed"

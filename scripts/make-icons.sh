#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the PNG icons of data/icons/SIZExSIZE/ from the SVGs in data/icons/
# with rsvg-convert (package librsvg2-bin). With --check, draws them into a
# scratch folder instead and fails when a committed PNG differs.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
sizes=(16 22 24 32 48 64 128 256)
out=.
if [ "${1:-}" = --check ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi
status=0
for svg in *.svg; do
  name=${svg%.svg}
  for size in "${sizes[@]}"; do
    mkdir -p "$out/${size}x${size}"
    rsvg-convert --width "$size" --height "$size" --format png \
      --output "$out/${size}x${size}/$name.png" "$svg"
    if [ "$out" != . ] && ! cmp -s "$out/${size}x${size}/$name.png" "${size}x${size}/$name.png"; then
      echo "data/icons/${size}x${size}/$name.png differs from $svg: run scripts/make-icons.sh" >&2
      status=1
    fi
  done
done
exit $status

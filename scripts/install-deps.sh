#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, from Debian's packages, whatever the machine lacks to build and
# start the programs; with --tests, also what the tests, the benchmarks and
# the package checks need (with GNU parallel, Slurm and munge for the
# sharding recipes); with --bench, what the scripts in bench/ need.
# Further arguments name more packages. Does nothing when everything is there
# already.
set -euo pipefail

# Building and starting the programs.
packages=(
  g++ make cmake pkg-config
  qt6-base-dev libgl-dev qt6-tools-dev qt6-l10n-tools linguist-qt6 qt6-translations-l10n
  libabsl-dev zlib1g-dev libbrotli-dev libarchive-dev libpoppler-cpp-dev libpsl-dev publicsuffix
  fonts-dejavu-core
)
# Tests and benchmarks; the .deb check (dpkg-shlibdeps, file, the validators,
# lintian),
# the completion check (bash-completion), the icon check (rsvg-convert) and
# Kelsieve's window placement under a window manager (Xvfb, openbox).
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev python3
  dpkg-dev file desktop-file-utils appstream groff-base bash-completion librsvg2-bin lintian
  parallel slurm-wlm munge xvfb openbox
)
# The comparison scripts in bench/: the micro-benchmark library that a build
# with benchmarks needs, the tools timed against ours, and the timing itself.
bench_packages=(libbenchmark-dev ripgrep time python3 bc)
while [ $# -gt 0 ]; do
  case $1 in
    --tests) packages+=("${test_packages[@]}") ;;
    --bench) packages+=("${bench_packages[@]}") ;;
    *) break ;;
  esac
  shift
done
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

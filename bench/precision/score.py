#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Scores address lists against hand-checked verdicts.

verdicts: lines "<sha256 of the lower-case address>\t<address|junk>".
lists: NAME=FILE, one address per line. Precision is the share of a list's
finds that are addresses; recall the share of all addresses with a verdict
that the list holds. Finds without a verdict are printed for checking.
"""
import hashlib
import sys


def key(address):
    return hashlib.sha256(address.encode('latin-1')).hexdigest()[:16]


def main():
    verdicts = dict(line.rstrip('\n').split('\t') for line in open(sys.argv[1]))
    addresses = sum(1 for v in verdicts.values() if v == 'address')
    print(f"{'list':<20} {'finds':>6} {'addresses':>9} {'junk':>5} {'precision':>9} {'recall':>7}")
    for arg in sys.argv[2:]:
        name, path = arg.split('=', 1)
        finds = {line.strip().lower() for line in open(path, encoding='latin-1') if line.strip()}
        good = [f for f in finds if verdicts.get(key(f)) == 'address']
        junk = [f for f in finds if verdicts.get(key(f)) == 'junk']
        for f in sorted(finds - set(good) - set(junk)):
            print(f"  {name}: no verdict for {f}")
        precision = len(good) / max(1, len(good) + len(junk))
        recall = len(good) / max(1, addresses)
        print(f"{name:<20} {len(finds):>6} {len(good):>9} {len(junk):>5} {precision:>9.1%} {recall:>7.1%}")


if __name__ == '__main__':
    main()

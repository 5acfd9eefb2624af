#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A text file holding N distinct addresses, each once, in running text
(the memory bound of a search: every find is new).

  make_unique_corpus.py FILE [--count N]      (default 10,000,000)

Same arguments, same bytes.
"""
import argparse

WORDS = "alpha beta gamma delta sales info admin contact support office team hello".split()
TLDS = ["com", "net", "org", "de", "io", "fr"]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("file")
    p.add_argument("--count", type=int, default=10_000_000)
    a = p.parse_args()
    with open(a.file, "w", encoding="ascii", newline="") as f:
        out = []
        for i in range(a.count):
            w = WORDS[i % len(WORDS)]
            out.append("%s wrote to %s.%d@%s%d.%s today\r\n"
                       % (WORDS[(i // 7) % len(WORDS)], w, i, WORDS[(i // 3) % len(WORDS)], i % 9973, TLDS[i % len(TLDS)]))
            if len(out) == 100000:
                f.write("".join(out))
                out = []
        f.write("".join(out))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a translation file leaves a text of the windows untranslated.

With --lupdate and --sources, the file is first brought up to date with the
sources in a copy, so that a text added to the code without a translation
counts as unfinished too. Each translation must keep its source's
placeholders (%1, %2, ...) and, where the source has a keyboard mnemonic,
have exactly one.
"""
import argparse
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def text_of(element):
    """The element's text with lupdate's <byte value="xd"/> made "\r" again."""
    if element is None:
        return ""
    parts = [element.text or ""]
    for child in element:
        if child.tag == "byte":
            parts.append(chr(int(child.get("value").lstrip("x"), 16)))
        parts.append(child.tail or "")
    return "".join(parts)


def mnemonics(text):
    return len(re.findall(r"&(?!&)[^&\s]", text.replace("&&", "")))


def faults(ts_path):
    found = []
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = text_of(message.find("source"))
            element = message.find("translation")
            translation = text_of(element)
            where = f"{name}: {source!r}"
            kind = element.get("type") if element is not None else None
            if kind in ("unfinished", "vanished", "obsolete"):
                found.append(f"{kind}: {where}")
                continue
            if not translation.strip():
                found.append(f"empty: {where}")
                continue
            if sorted(re.findall(r"%\d", source)) != sorted(re.findall(r"%\d", translation)):
                found.append(f"placeholders differ: {where} -> {translation!r}")
            if mnemonics(source) and mnemonics(translation) != 1:
                found.append(f"mnemonic lost: {where} -> {translation!r}")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("ts")
    parser.add_argument("--lupdate")
    parser.add_argument("--root", help="the source tree the folders lie in")
    parser.add_argument("--sources", nargs="*", default=[])
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        ts = pathlib.Path(work) / pathlib.Path(args.ts).name
        shutil.copy(args.ts, ts)
        if args.lupdate:
            subprocess.run([args.lupdate, "-silent", "-I", args.root, "-locations", "none",
                            "-no-obsolete", *args.sources, "-ts", str(ts)],
                           cwd=args.root, check=True)
        problems = faults(ts)
    for problem in problems:
        print(problem)
    print(f"{len(problems)} fault(s) in {args.ts}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes N .docx files and N .txt files holding the same text: paragraphs of
words and addresses, each .docx paragraph cut into runs of a few words (some
addresses split between two runs), as word processors write them.

    make_docx.py OUT_DIR [--files 1000] [--paragraphs 200] [--seed 7]
"""
import argparse
import os
import random
import zipfile

WORDS = ("the of and to in is for on with as by at from this that be are was "
         "report meeting contact please write send offer list team office").split()

CONTENT_TYPES = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                 '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                 '<Default Extension="xml" ContentType="application/xml"/></Types>')


def paragraphs(rng, count):
    for _ in range(count):
        words = []
        for _ in range(rng.randint(20, 60)):
            if rng.random() < 0.05:
                words.append("user%d@host%d.example" % (rng.randint(0, 20000), rng.randint(0, 50)))
            else:
                words.append(rng.choice(WORDS))
        yield words


def run(text):
    return ('<w:r><w:rPr><w:rFonts w:ascii="Calibri"/><w:sz w:val="22"/></w:rPr>'
            '<w:t xml:space="preserve">%s</w:t></w:r>' % text)


def docx_body(rng, paras):
    out = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
           '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
           '<w:body>']
    for words in paras:
        out.append('<w:p w:rsidR="00A1B2C3"><w:pPr><w:spacing w:after="160"/></w:pPr>')
        i = 0
        while i < len(words):
            piece = " ".join(words[i:i + 4]) + " "
            at = piece.find("@")
            if at > 0 and rng.random() < 0.5:  # an address split between two runs
                out.append(run(piece[:at]))
                out.append(run(piece[at:]))
            else:
                out.append(run(piece))
            i += 4
        out.append('</w:p>')
    out.append('</w:body></w:document>')
    return "".join(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--files", type=int, default=1000)
    ap.add_argument("--paragraphs", type=int, default=200)
    ap.add_argument("--seed", type=int, default=7)
    a = ap.parse_args()
    rng = random.Random(a.seed)
    for kind in ("docx", "txt"):
        os.makedirs(os.path.join(a.out, kind), exist_ok=True)
    for n in range(a.files):
        paras = list(paragraphs(rng, a.paragraphs))
        name = "doc%04d" % n
        with open(os.path.join(a.out, "txt", name + ".txt"), "w") as f:
            f.write("\n".join(" ".join(p) for p in paras) + "\n")
        with zipfile.ZipFile(os.path.join(a.out, "docx", name + ".docx"), "w",
                             zipfile.ZIP_DEFLATED) as z:
            z.writestr("[Content_Types].xml", CONTENT_TYPES)
            z.writestr("word/document.xml", docx_body(rng, paras))


if __name__ == "__main__":
    main()

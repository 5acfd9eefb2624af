#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""An mbox made from a text corpus, for the decoding benchmark.

  make_mbox.py TEXT MBOX [--mb M]

Cuts TEXT (e.g. the 1 GiB file of ../shared/bench/make_corpus.py) into
message bodies of about 4 KiB and writes them as an mbox of up to M MiB,
the messages in turn 7bit, quoted-printable, base64, and multipart/
alternative (a quoted-printable text part and a base64 HTML part). Same
arguments, same bytes.
"""
import argparse, base64, binascii


def wrap64(data):
    b = base64.b64encode(data)
    return b"\n".join(b[i:i + 76] for i in range(0, len(b), 76)) + b"\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("text")
    ap.add_argument("mbox")
    ap.add_argument("--mb", type=int, default=1024)
    args = ap.parse_args()
    limit = args.mb << 20
    written = 0
    with open(args.text, "rb") as src, open(args.mbox, "wb") as out:
        n = 0
        while written < limit:
            body = src.read(4096)
            if not body:
                src.seek(0)
                continue
            body += src.readline()
            body = body.replace(b"\nFrom ", b"\n>From ")
            sender = b"sender%d@mbox%d.example" % (n % 5000, n % 97)
            head = (b"From %s Thu Jan  1 00:00:00 2026\nFrom: Sender <%s>\nTo: list@mbox.example\n"
                    b"Subject: =?UTF-8?Q?message_%d?=\nDate: Thu, 1 Jan 2026 00:00:00 +0000\n"
                    b"MIME-Version: 1.0\n" % (sender, sender, n))
            kind = n % 4
            if kind == 0:
                msg = head + b"Content-Type: text/plain\n\n" + body
            elif kind == 1:
                msg = (head + b"Content-Type: text/plain\nContent-Transfer-Encoding: quoted-printable\n\n"
                       + binascii.b2a_qp(body) + b"\n")
            elif kind == 2:
                msg = head + b"Content-Type: text/plain\nContent-Transfer-Encoding: base64\n\n" + wrap64(body)
            else:
                half = len(body) // 2
                msg = (head + b"Content-Type: multipart/alternative; boundary=\"b%d\"\n\n"
                       b"--b%d\nContent-Type: text/plain\nContent-Transfer-Encoding: quoted-printable\n\n"
                       % (n, n) + binascii.b2a_qp(body[:half]) +
                       b"\n--b%d\nContent-Type: text/html\nContent-Transfer-Encoding: base64\n\n" % n +
                       wrap64(b"<html><body>" + body[half:] + b"</body></html>") + b"--b%d--\n" % n)
            out.write(msg + b"\n")
            written += len(msg) + 1
            n += 1


if __name__ == "__main__":
    main()

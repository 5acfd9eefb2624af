#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Time from Ctrl-C (SIGINT) to the exit of mailscan-cli inside one slow
document: a .gz holding one 1 GiB member, and a PDF of 50,000 pages. Each
run starts the program, sends the signal after DELAY seconds (well inside
the member or the pages), and times the wait for the exit.

    bench/mailscan_stop_documents.py [RUNS] [DELAY]     (default 7 runs, 1.5 s)

Inputs are made once in ${BENCH_DIR:-bench/out}; mailscan-cli from build/bin.
"""
import base64
import os
import signal
import statistics
import subprocess
import sys
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
out = os.environ.get("BENCH_DIR", os.path.join(root, "bench", "out"))
cli = os.path.join(root, "build", "bin", "mailscan-cli")


def made(path, write):
    if not os.path.exists(path):
        os.makedirs(out, exist_ok=True)
        write(path + ".part")
        os.replace(path + ".part", path)
    return path


def big_member(path):
    # 1 GiB of text that gzip -1 shrinks by a third: base64 of random bytes,
    # an address in every line.
    with open(path, "wb") as target:
        gzip = subprocess.Popen(["gzip", "-1"], stdin=subprocess.PIPE, stdout=target)
        line_bytes = 57
        written = 0
        while written < 1 << 30:
            block = b"".join(
                b"jo@example.com " + base64.b64encode(os.urandom(line_bytes)) + b"\n"
                for _ in range(16384))
            gzip.stdin.write(block)
            written += len(block)
        gzip.stdin.close()
        gzip.wait()


def many_pages(path, pages=50000):
    objects = ["<< /Type /Catalog /Pages 2 0 R >>",
               "<< /Type /Pages /Kids [%s] /Count %d >>" %
               (" ".join("%d 0 R" % (4 + 2 * i) for i in range(pages)), pages),
               "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    for i in range(pages):
        content = "BT /F1 12 Tf 72 720 Td (page %d writer%d@pages.example) Tj ET" % (i, i)
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents %d 0 R "
                       "/Resources << /Font << /F1 3 0 R >> >> >>" % (5 + 2 * i))
        objects.append("<< /Length %d >>\nstream\n%s\nendstream" % (len(content), content))
    pdf, offsets = "%PDF-1.4\n", []
    for i, body in enumerate(objects):
        offsets.append(len(pdf))
        pdf += "%d 0 obj\n%s\nendobj\n" % (i + 1, body)
    xref = len(pdf)
    pdf += "xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    pdf += "".join("%010d 00000 n \n" % o for o in offsets)
    pdf += "trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    with open(path, "w") as f:
        f.write(pdf)


def stop_time(args, delay):
    p = subprocess.Popen([cli, "-q", "--threads", "1"] + args,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(delay)
    if p.poll() is not None:
        return None, p.returncode
    start = time.monotonic()
    p.send_signal(signal.SIGINT)
    p.wait()
    return (time.monotonic() - start) * 1000, p.returncode


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 7
    delay = float(sys.argv[2]) if len(sys.argv) > 2 else 1.5
    cases = [("1 GiB member in a .gz", ["--ext", "gz", made(os.path.join(out, "stop-1gib.txt.gz"), big_member)]),
             ("PDF of 50,000 pages", ["--ext", "pdf", made(os.path.join(out, "stop-50000-pages.pdf"), many_pages)])]
    for name, args in cases:
        times, codes = [], []
        for _ in range(runs):
            ms, code = stop_time(args, delay)
            codes.append(code)
            if ms is not None:
                times.append(ms)
        if not times:
            print("%s: ended before the signal (exit %s); lower DELAY" % (name, codes))
            continue
        print("%s: signal to exit median %.1f ms, max %.1f ms over %d runs (exit codes %s)" %
              (name, statistics.median(times), max(times), len(times), sorted(set(codes))))


if __name__ == "__main__":
    main()

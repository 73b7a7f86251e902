#!/usr/bin/env python3
"""Watches a window for a while without starting a program per look: takes screenshots of it
(xwd) one after another and prints, for each, how many pixels of each rectangle have that
rectangle's colour, one line per screenshot: "COUNT1 COUNT2 ...". Takes one at least; stops after
SECONDS, or as soon as a line of the file LOG matches the regular expression PATTERN, and then
prints "matched" as its last line; stops too when a screenshot fails (the window is gone).
With --moved, each count is of the pixels that have the colour now and had not in the screenshot
before (the first screenshot counts them all): what moved, where a plain count stays level while
things fall through the rectangle.
With --until EXPR, SECONDS is a deadline and it stops as soon as the Python expression EXPR holds
for the lines so far (`rows`, a list of lists of counts, the first screenshot's first), then
prints "held" as its last line; it exits with status 1 when EXPR never held. With --min-shots N
it takes N screenshots at least, however long they take: a slow machine gives as many looks.
    xwdwatch.py [--moved] [--until EXPR] [--min-shots N] WINDOW SECONDS LOG PATTERN [R,G,B X Y W H]..."""
import re
import struct
import subprocess
import sys
import time

import xwdwait

args = sys.argv[1:]
moved = False
until = None
min_shots = 1
while args and args[0].startswith("--"):
    if args[0] == "--moved":
        moved, args = True, args[1:]
    elif args[0] == "--until":
        until, args = compile(args[1], "--until", "eval"), args[2:]
    elif args[0] == "--min-shots":
        min_shots, args = int(args[1]), args[2:]
    else:
        sys.exit("unknown option " + args[0])
window, seconds, log, pattern = args[0], float(args[1]), args[2], re.compile(args[3])
rects = []
for i in range(4, len(args), 5):
    colour = tuple(int(v) for v in args[i].split(","))
    rects.append((colour, *(int(v) for v in args[i + 1:i + 5])))
previous = [set() for _ in rects]


def shift(mask):
    s = 0
    while mask and not (mask >> s) & 1:
        s += 1
    return s


def counts(data):
    fields = struct.unpack(">25I", data[:100])
    width, height, byte_order, bits, line = fields[4], fields[5], fields[7], fields[11], fields[12]
    masks = fields[14:17]
    offset = fields[0] + fields[19] * 12
    step = bits // 8
    order = "<" if byte_order == 0 else ">"
    shifts = [shift(m) for m in masks]
    found = []
    for index, (colour, x, y, w, h) in enumerate(rects):
        have = set()
        for row in range(max(0, y), min(height, y + h)):
            for column in range(max(0, x), min(width, x + w)):
                at = offset + row * line + column * step
                pixel = int.from_bytes(data[at:at + step], "little" if order == "<" else "big")
                if tuple((pixel & m) >> s for m, s in zip(masks, shifts)) == colour:
                    have.add(at)
        found.append(len(have - previous[index]) if moved else len(have))
        previous[index] = have
    return found


def matched():
    try:
        with open(log, errors="replace") as lines:
            return any(pattern.search(text) for text in lines)
    except OSError:
        return False


end = time.monotonic() + seconds
rows = []
while True:
    try:
        shot = xwdwait.grab(window)
    except subprocess.CalledProcessError:
        break
    rows.append(counts(shot))
    print(" ".join(str(n) for n in rows[-1]), flush=True)
    if matched():
        print("matched")
        break
    if until is not None and len(rows) >= min_shots and eval(until, {"rows": rows}):
        print("held")
        break
    if time.monotonic() >= end and len(rows) >= min_shots:
        if until is not None:
            sys.stderr.write("the condition on the screenshots did not hold within %g s\n" % seconds)
            sys.exit(1)
        break
    time.sleep(0.05)

#!/usr/bin/env python3
"""Compares two xwd screenshots of one window (ZPixmap, 24/32 bits, same size) and prints how
many pixels of the rectangle X Y W H differ between them.
    xwddiff.py A B X Y W H [--box [MIN]]
With --box it prints instead the smallest rectangle holding the differing pixels, "X Y W H"
in window pixels, or "none" when they agree; with MIN, only of the rows where at least MIN
pixels differ, so that a wide new window is found beside small moving things."""
import struct
import sys


def read(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    width, height, bits, line = fields[4], fields[5], fields[11], fields[12]
    if bits not in (24, 32):
        sys.exit("unsupported depth %d" % bits)
    return data, fields[0] + fields[19] * 12, width, height, bits // 8, line


a, a_offset, width, height, step, line = read(sys.argv[1])
b, b_offset, width_b, height_b, _, _ = read(sys.argv[2])
if (width, height) != (width_b, height_b):
    sys.exit("the screenshots differ in size")
x, y, w, h = (int(v) for v in sys.argv[3:7])
x0, y0, x1, y1 = max(0, x), max(0, y), min(width, x + w), min(height, y + h)
box = "--box" in sys.argv[7:]
least = int(sys.argv[8]) if box and len(sys.argv) > 8 else 1
differing = 0
left, top, right, bottom = width, height, -1, -1
for row in range(y0, y1):
    start, end = row * line + x0 * step, row * line + x1 * step
    pa, pb = a[a_offset + start:a_offset + end], b[b_offset + start:b_offset + end]
    columns = [i // step for i in range(0, len(pa), step) if pa[i:i + 3] != pb[i:i + 3]]
    differing += len(columns)
    if columns and len(columns) >= least:
        left, right = min(left, x0 + columns[0]), max(right, x0 + columns[-1])
        top, bottom = min(top, row), row
if not box:
    print(differing)
elif bottom >= 0:
    print(left, top, right - left + 1, bottom - top + 1)
else:
    print("none")

#!/usr/bin/env python3
"""Compares two xwd screenshots of one window (ZPixmap, 24/32 bits, same size) and prints how
many pixels of the rectangle X Y W H differ between them."""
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
differing = 0
for row in range(y0, y1):
    start, end = row * line + x0 * step, row * line + x1 * step
    pa, pb = a[a_offset + start:a_offset + end], b[b_offset + start:b_offset + end]
    differing += sum(1 for i in range(0, len(pa), step) if pa[i:i + 3] != pb[i:i + 3])
print(differing)

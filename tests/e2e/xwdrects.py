#!/usr/bin/env python3
"""Reads an xwd screenshot (ZPixmap, 32 bits per pixel) and, for each named rectangle, prints
the share of its pixels in one colour (whole per cent, rounded down) and its number of colours.
    xwdrects.py FILE R,G,B [NAME X Y W H]...
First line "WIDTHxHEIGHT", then "NAME SHARE COLOURS" per rectangle (cut to the picture)."""
import struct
import sys
from collections import Counter

data = open(sys.argv[1], "rb").read()
fields = struct.unpack(">25I", data[:100])
header_size, width, height = fields[0], fields[4], fields[5]
byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
masks = fields[14:17]
offset = header_size + fields[19] * 12
if bits_per_pixel != 32:
    sys.exit("unsupported depth %d" % bits_per_pixel)
order = "<" if byte_order == 0 else ">"


def shift(mask):
    s = 0
    while mask and not (mask >> s) & 1:
        s += 1
    return s


shifts = [shift(m) for m in masks]
colour = tuple(int(v) for v in sys.argv[2].split(","))
print("%dx%d" % (width, height))
args = sys.argv[3:]
for i in range(0, len(args) - 4, 5):
    name = args[i]
    x, y, w, h = (int(v) for v in args[i + 1:i + 5])
    left, top = max(0, x), max(0, y)
    right, bottom = min(width, x + w), min(height, y + h)
    counts = Counter()
    for row in range(top, bottom):
        start = offset + row * bytes_per_line + left * 4
        count = max(0, right - left)
        counts.update(struct.unpack("%s%dI" % (order, count), data[start:start + 4 * count]))
    rgb = Counter()
    for value, n in counts.items():
        rgb[tuple((value & m) >> s for m, s in zip(masks, shifts))] += n
    total = max(1, sum(rgb.values()))
    print("%s %d %d" % (name, 100 * rgb[colour] // total, len(rgb)))

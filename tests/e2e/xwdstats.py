#!/usr/bin/env python3
"""Reads an xwd screenshot (ZPixmap, 24/32 bits) and prints its size and the number of
pixels of each colour, most common first: "WIDTHxHEIGHT" then "R,G,B COUNT" lines.
With X Y W H after the file, only the pixels of that rectangle are counted; with --run after
them, the second line is instead "run N R,G,B": how many pixels from the rectangle's start, row
by row, have the colour of its first pixel (the filled length of a bar drawn from the left)."""
import struct
import sys
from collections import Counter

data = open(sys.argv[1], "rb").read()
fields = struct.unpack(">25I", data[:100])
header_size, _, _, depth, width, height = fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]
byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
ncolors = fields[19]
offset = header_size + ncolors * 12
if bits_per_pixel not in (24, 32):
    sys.exit("unsupported depth %d" % bits_per_pixel)

def shift(mask):
    s = 0
    while mask and not (mask >> s) & 1:
        s += 1
    return s

rs, gs, bs = shift(red_mask), shift(green_mask), shift(blue_mask)
step = bits_per_pixel // 8
left, top, right, bottom = 0, 0, width, height
run_only = sys.argv[-1] == "--run"
if run_only:
    sys.argv.pop()
if len(sys.argv) >= 6:
    left, top = max(int(sys.argv[2]), 0), max(int(sys.argv[3]), 0)
    right, bottom = min(left + int(sys.argv[4]), width), min(top + int(sys.argv[5]), height)
def colour(value):
    return ((value & red_mask) >> rs, (value & green_mask) >> gs, (value & blue_mask) >> bs)

if run_only:
    first, run = None, 0
    for y in range(top, bottom):
        row = data[offset + y * bytes_per_line + left * step: offset + y * bytes_per_line + right * step]
        for x in range(0, len(row), step):
            c = colour(int.from_bytes(row[x:x + step], "little" if byte_order == 0 else "big"))
            if first is None:
                first = c
            if c != first:
                break
            run += 1
        else:
            continue
        break
    print("%dx%d" % (width, height))
    print("run %d %s" % (run, "%d,%d,%d" % first if first else "-"))
    sys.exit(0)

counts = Counter()
for y in range(top, bottom):
    row = data[offset + y * bytes_per_line + left * step: offset + y * bytes_per_line + right * step]
    for x in range(0, len(row), step):
        chunk = row[x:x + step]
        value = int.from_bytes(chunk, "little" if byte_order == 0 else "big")
        counts[colour(value)] += 1
print("%dx%d" % (width, height))
for (r, g, b), n in counts.most_common():
    print("%d,%d,%d %d" % (r, g, b, n))

#!/usr/bin/env python3
"""Finds in an xwd screenshot the tile nearest to a point whose middle is mostly one colour.
    xwdnearest.py FILE CX CY TILE R,G,B RADIUS [SKIP]
Tiles are TILE pixels square on a grid centred on (CX, CY); tiles up to RADIUS tiles away are
looked at, nearest first, leaving out those SKIP tiles away or closer (default: the middle one).
Prints "X Y" (the screen centre of the tile found) or "none"."""
import struct
import sys

data = open(sys.argv[1], "rb").read()
cx, cy, tile = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
want = tuple(int(v) for v in sys.argv[5].split(","))
radius = int(sys.argv[6])
skip = int(sys.argv[7]) if len(sys.argv) > 7 else 0
f = struct.unpack(">25I", data[:100])
width, height, order, bpp, bpl = f[4], f[5], f[7], f[11], f[12]
masks = f[14:17]
offset = f[0] + f[19] * 12
step = bpp // 8

def shift(mask):
    s = 0
    while mask and not (mask >> s) & 1:
        s += 1
    return s

shifts = [shift(m) for m in masks]

def pixel(x, y):
    at = offset + y * bpl + x * step
    value = int.from_bytes(data[at:at + step], "little" if order == 0 else "big")
    return tuple((value & m) >> s for m, s in zip(masks, shifts))

tiles = sorted(((dx, dy) for dx in range(-radius, radius + 1) for dy in range(-radius, radius + 1)
                if max(abs(dx), abs(dy)) > skip), key=lambda d: (d[0] ** 2 + d[1] ** 2, d[1], d[0]))
half = max(tile // 4, 1)
for dx, dy in tiles:
    x, y = cx + dx * tile, cy + dy * tile
    if x - half < 0 or y - half < 0 or x + half >= width or y + half >= height:
        continue
    # Every second pixel each way is enough to tell a tile's ground.
    samples = [(px, py) for px in range(x - half, x + half, 2) for py in range(y - half, y + half, 2)]
    hits = sum(pixel(px, py) == want for px, py in samples)
    if hits * 4 >= 3 * len(samples):
        print(x, y)
        sys.exit()
print("none")

#!/usr/bin/env python3
"""Writes a few well-formed tile-file inputs for the tile record fuzzer into the folder given."""
import os
import struct
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def map_object(kind, layer, yields=0):
    ids = struct.pack("<16i", *([-1] * 16))
    body = struct.pack("<BBBi", yields, 0, 0, 7) + ids + bytes([0, 0, 0, 0]) + struct.pack("<iiff", -1, -1, 64.0, 96.0)
    body += struct.pack("<bbbB", 0, 0, 0, kind) + struct.pack("<16i", *range(16))
    body += b"".join(struct.pack("<HfHBB", 5, 2.0, 0, 0, 1) for _ in range(yields))
    return struct.pack("<i", 0x10001) + body + struct.pack("<fB", 0.0, layer)


def goods(items):
    slots = b"".join(struct.pack("<BfBhfi", t, 100.0, 0, 0, a, 0) for t, a in items)
    slots += bytes(16 * (128 - len(items)))
    return struct.pack("<iii", 0x1000B, 0, len(items)) + slots


def tile(land, surface=b"", cave=b""):
    presence = (1 if surface else 0) | (2 if cave else 0)
    fixed = struct.pack("<iBBHB", 0x1000E, land, presence, 0x4, 0x2)
    if land:
        fixed += struct.pack("<II", 0x2000, 0x8) + bytes(6) + struct.pack("<HfHBB", 41, 3.0, 1, 0, 1) + bytes(30) + bytes([2])
    return fixed + surface + cave


temple = struct.pack("<i", 0x10021) + goods([(13, 0.0), (26, 4.0)]) + map_object(12, 0)
village = struct.pack("<ii", 0x10010, 2) + struct.pack("<32i", 3, 4, *([-1] * 30)) + goods([]) + map_object(11, 0)
seeds = {
    "water": tile(0),
    "land_tree": tile(1, map_object(4, 0, yields=2)),
    "temple_stalagmite": tile(1, temple, map_object(14, 1)),
    "village": tile(1, village),
    "goods": goods([(40, 12.0), (1, 0.0)]),
}
seeds["sequence"] = seeds["water"] + seeds["temple_stalagmite"] + seeds["goods"]
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)

#!/usr/bin/env python3
"""Writes a few well-formed inventory records for the inventory fuzzer into the folder given."""
import os
import struct
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def slot(type_, condition=100.0, param1=0, param2=0, param3=0.0, owner=0):
    return struct.pack("<BfBhfi", type_, condition, param1, param2, param3, owner)


def record(selected, items):
    body = b"".join(slot(*item) for item in items)
    return struct.pack("<iii", 0x1000B, selected, len(items)) + body + bytes(16 * (128 - len(items)))


seeds = {
    "empty": record(0, []),
    "pack": record(1, [(1,), (26, 100.0, 0, 0, 8.0), (41, 90.0, 2, 1, 4.5), (22, 100.0, 0, 0, 10.0)]),
    "cargo": record(0, [(24, 100.0, 0, 0, 290.0), (25, 100.0, 0, 0, 150.0), (35, 100.0, 0, 0, 20.0)]),
    "camp": record(0, [(23, 75.0, 0, 0, 0.0, 12345), (36, 100.0, 0, 0, 7.0)]),
}
for name, data in seeds.items():
    assert len(data) == 2060
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)

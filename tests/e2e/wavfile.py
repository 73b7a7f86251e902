#!/usr/bin/env python3
"""Reading the wave files the end-to-end runs compare (the audio library's file writer's
recordings and the game's own sounds decoded by sound_to_wav), and comparing their samples."""
import array
import math
import struct
import sys


def samples(path):
    """The file's samples mixed down to one channel, and its rate. The chunks are read by hand:
    the writer marks its format as extensible, and while it still writes, the data chunk's
    size in the header is not yet filled in (the samples then run to the end of the file)."""
    raw = open(path, "rb").read()
    if raw[:4] != b"RIFF" or raw[8:12] != b"WAVE":
        sys.exit("%s: not a wave file" % path)
    at, channels, rate, bits, data = 12, 0, 0, 0, None
    while at + 8 <= len(raw):
        name, size = raw[at:at + 4], struct.unpack("<I", raw[at + 4:at + 8])[0]
        body = raw[at + 8:at + 8 + size] if name != b"data" or 0 < size <= len(raw) - at - 8 else raw[at + 8:]
        if name == b"fmt ":
            _, channels, rate, _, _, bits = struct.unpack("<HHIIHH", body[:16])
        elif name == b"data":
            data = body
            break
        at += 8 + size + (size & 1)
    if data is None or bits != 16 or channels < 1:
        sys.exit("%s: no 16-bit samples" % path)
    values = array.array("h")
    values.frombytes(data[:len(data) - len(data) % (2 * channels)])
    if sys.byteorder != "little":
        values.byteswap()
    if channels > 1:
        values = array.array("h", (sum(values[i:i + channels]) // channels for i in range(0, len(values), channels)))
    return values, rate


def pearson(a, b):
    """The correlation of two equally long runs of samples, from -1 to 1; 0 when they differ in
    length, are empty or either is flat."""
    n = len(a)
    if n == 0 or len(b) != n:
        return 0.0
    mean_a, mean_b = sum(a) / n, sum(b) / n
    ab = aa = bb = 0.0
    for x, y in zip(a, b):
        x -= mean_a
        y -= mean_b
        ab += x * y
        aa += x * x
        bb += y * y
    return ab / math.sqrt(aa * bb) if aa > 0 and bb > 0 else 0.0

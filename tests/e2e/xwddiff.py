#!/usr/bin/env python3
"""Compares two xwd screenshots of one window (ZPixmap, 24/32 bits, same size) and prints how
many pixels of the rectangle X Y W H differ between them.
    xwddiff.py A B X Y W H
    xwddiff.py A B X Y W H --box [MIN]: instead the smallest rectangle holding the differing
        pixels, "X Y W H", or "none" when they agree; with MIN, only of the rows where at
        least MIN pixels differ, so that a wide new window is found beside small moving things.
Two modes take the screenshots themselves, so that one program start serves a whole wait:
    xwddiff.py --until-changed WINDOW BEFORE OUT X Y W H: screenshots until more than 200
        pixels of the rectangle differ from BEFORE; the last goes to OUT. Exit status 1 when
        the picture never changes (E2E_WAIT s, 90 unless set).
    xwddiff.py --settle WINDOW OUT X Y W H: screenshots every 0.2 s until two in a row differ
        in fewer than 50 pixels of the rectangle; the last goes to OUT. Exit status 1 when the
        picture never rests (E2E_WAIT s)."""
import struct
import sys

import xwdwait

CHANGED = 200  # pixels: the picture changed
STILL = 50     # pixels: the picture held still


def parse(data):
    fields = struct.unpack(">25I", data[:100])
    width, height, bits, line = fields[4], fields[5], fields[11], fields[12]
    if bits not in (24, 32):
        sys.exit("unsupported depth %d" % bits)
    return data, fields[0] + fields[19] * 12, width, height, bits // 8, line


def read(path):
    return parse(open(path, "rb").read())


def differing_rows(a, b, rect):
    """For each row of the rectangle, its y and the x of its differing pixels."""
    a_data, a_offset, width, height, step, line = a
    b_data, b_offset, width_b, height_b, _, _ = b
    if (width, height) != (width_b, height_b):
        sys.exit("the screenshots differ in size")
    x, y, w, h = rect
    x0, y0, x1, y1 = max(0, x), max(0, y), min(width, x + w), min(height, y + h)
    for row in range(y0, y1):
        start, end = row * line + x0 * step, row * line + x1 * step
        pa, pb = a_data[a_offset + start:a_offset + end], b_data[b_offset + start:b_offset + end]
        yield row, [x0 + i // step for i in range(0, len(pa), step) if pa[i:i + 3] != pb[i:i + 3]]


def differing(a, b, rect):
    return sum(len(columns) for _, columns in differing_rows(a, b, rect))


def changed_box(a, b, rect, least):
    left = top = right = bottom = None
    for row, columns in differing_rows(a, b, rect):
        if columns and len(columns) >= least:
            left = columns[0] if left is None else min(left, columns[0])
            right = columns[-1] if right is None else max(right, columns[-1])
            top = row if top is None else top
            bottom = row
    return None if top is None else (left, top, right - left + 1, bottom - top + 1)


if sys.argv[1] == "--until-changed":
    window, before, out = sys.argv[2], read(sys.argv[3]), sys.argv[4]
    rect = [int(v) for v in sys.argv[5:9]]
    changed = xwdwait.until(window, lambda current: differing(before, parse(current), rect) > CHANGED, out)
    open(out, "wb").write(changed)
elif sys.argv[1] == "--settle":
    window, out = sys.argv[2], sys.argv[3]
    rect = [int(v) for v in sys.argv[4:8]]
    xwdwait.settle(window, out, lambda a, b: differing(parse(a), parse(b), rect) < STILL)
elif "--box" in sys.argv[7:]:
    least = int(sys.argv[8]) if len(sys.argv) > 8 else 1
    box = changed_box(read(sys.argv[1]), read(sys.argv[2]), [int(v) for v in sys.argv[3:7]], least)
    print(" ".join(str(v) for v in box) if box else "none")
else:
    print(differing(read(sys.argv[1]), read(sys.argv[2]), [int(v) for v in sys.argv[3:7]]))

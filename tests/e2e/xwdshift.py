#!/usr/bin/env python3
"""Tells how far the picture inside the rectangle X Y W H moved between two xwd screenshots of
one window (ZPixmap, 24/32 bits, same size), along one axis: prints "DX DY" (DY > 0: the picture
moved down, as when the view scrolls up; DX > 0: it moved right), or "none" when no shift along
either axis lays the pictures over each other.
Each row of a few narrow vertical strips is a key; a row of the first screenshot whose key
occurs at most twice in it is distinctive (a tree, a trail, a shore), and a distinctive row met
again in the second screenshot votes for the vertical shift between the two places. Columns of
narrow horizontal bands vote for the horizontal shift alike. The axis and shift with the most
votes win; plain rows of grass or sea vote for nothing.
    xwdshift.py A B X Y W H
Two modes take the screenshots themselves, so that one program start serves a whole wait:
    xwdshift.py --settle WINDOW OUT X Y W H: screenshots every 0.2 s until two in a row show
        no shift; the last goes to OUT. Exit status 1 when the picture never rests (E2E_WAIT s, 240 unless set).
    xwdshift.py --until-moved WINDOW A X Y W H: screenshots until the picture has moved
        against A, then prints the shift. Exit status 1 when it never moves (E2E_WAIT s, 240 unless set)."""
import array
import struct
import sys
from collections import Counter, defaultdict

import xwdwait

STRIPS = 8     # strips (and bands) across the rectangle
THICKNESS = 24  # pixels across a strip or band


def read(path):
    return parse(open(path, "rb").read())


def parse(data):
    fields = struct.unpack(">25I", data[:100])
    return {
        "data": data,
        "offset": fields[0] + fields[19] * 12,
        "width": fields[4],
        "height": fields[5],
        "step": fields[11] // 8,
        "line": fields[12],
    }


def row_keys(shot, left, top, right, bottom):
    """Per strip, the bytes of each of its rows."""
    data, step, line, offset = shot["data"], shot["step"], shot["line"], shot["offset"]
    keys = []
    span = (right - left - THICKNESS) // max(1, STRIPS - 1)
    for s in range(STRIPS):
        x = left + s * span
        keys.append([data[offset + y * line + x * step:offset + y * line + (x + THICKNESS) * step]
                     for y in range(top, bottom)])
    return keys


def column_keys(shot, left, top, right, bottom):
    """Per band, the bytes of each of its columns."""
    data, step, line, offset = shot["data"], shot["step"], shot["line"], shot["offset"]
    keys = []
    span = (bottom - top - THICKNESS) // max(1, STRIPS - 1)
    for s in range(STRIPS):
        y0 = top + s * span
        rows = []
        for y in range(y0, y0 + THICKNESS):
            start = offset + y * line
            if step == 4:
                rows.append(array.array("I", data[start + left * 4:start + right * 4]))
            else:
                rows.append([data[at:at + 3] for at in range(start + left * 3, start + right * 3, 3)])
        keys.append(list(zip(*rows)))
    return keys


def votes(keys_a, keys_b):
    tally = Counter()
    for strip_a, strip_b in zip(keys_a, keys_b):
        places = defaultdict(list)
        for i, key in enumerate(strip_a):
            places[key].append(i)
        for i, key in enumerate(strip_b):
            found = places.get(key)
            if found and len(found) <= 2:
                for j in found:
                    tally[i - j] += 1
    return tally


def shift(a, b, rect):
    """ "DX DY" or "none"."""
    if (a["width"], a["height"]) != (b["width"], b["height"]):
        sys.exit("the screenshots differ in size")
    x, y, w, h = rect
    left, top = max(0, x), max(0, y)
    right, bottom = min(a["width"], x + w), min(a["height"], y + h)
    vertical = votes(row_keys(a, left, top, right, bottom), row_keys(b, left, top, right, bottom))
    horizontal = votes(column_keys(a, left, top, right, bottom), column_keys(b, left, top, right, bottom))
    best_dy = vertical.most_common(1)[0] if vertical else (0, 0)
    best_dx = horizontal.most_common(1)[0] if horizontal else (0, 0)
    if best_dy[1] == 0 and best_dx[1] == 0:
        return "none"
    if best_dy[1] >= best_dx[1]:
        return "0 %d" % best_dy[0]
    return "%d 0" % best_dx[0]


if __name__ == "__main__":
    if sys.argv[1] == "--settle":
        window, out = sys.argv[2], sys.argv[3]
        rect = [int(v) for v in sys.argv[4:8]]
        xwdwait.settle(window, out, lambda a, b: shift(parse(a), parse(b), rect) == "0 0")
    elif sys.argv[1] == "--until-moved":
        window, before = sys.argv[2], read(sys.argv[3])
        rect = [int(v) for v in sys.argv[4:8]]
        moved = xwdwait.until(window, lambda current: shift(before, parse(current), rect) != "0 0")
        print(shift(before, parse(moved), rect))
    else:
        print(shift(read(sys.argv[1]), read(sys.argv[2]), [int(v) for v in sys.argv[3:7]]))

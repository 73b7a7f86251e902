#!/usr/bin/env python3
"""Reads a save archive's sea section (overworld.sav) and its game state (game.sav) and prints
one line: "STATE COUNT X Y HEADING SPEED" with the lead ship's fields ("STATE 0" without ships).
Exits with status 1 when the archive or the section cannot be read."""
import struct
import sys
import zipfile

try:
    with zipfile.ZipFile(sys.argv[1]) as archive:
        sea = archive.read("overworld.sav")
        game = archive.read("game.sav")
except (OSError, KeyError, zipfile.BadZipFile) as error:
    sys.exit("unreadable save: %s" % error)
tag, count = struct.unpack("<ii", sea[:8])
state = struct.unpack("<i", game[8:12])[0]
head = 20 + 512 * 512
if tag != 0x10013 or count < 0:
    sys.exit("not a sea section")
if count == 0:
    print(state, 0)
    sys.exit()
rtag, x, y, heading, speed = struct.unpack("<iffff", sea[head:head + 20])
if rtag != 0x10014:
    sys.exit("no ship record")
print(state, count, "%.3f" % x, "%.3f" % y, "%.3f" % heading, "%.3f" % speed)

#!/usr/bin/env python3
"""Reads a save archive's sea section (overworld.sav) and its game state (game.sav): the game
state, the ship count and the lead ship's x, y, heading and speed. As a program it prints
"STATE COUNT X Y HEADING SPEED" ("STATE 0" without ships) and exits with status 1 when the
archive or the section cannot be read."""
import struct
import sys
import zipfile


def read(path):
    """(STATE, COUNT, X, Y, HEADING, SPEED), the ship's fields None without ships; raises
    ValueError when the archive or its sea section cannot be read."""
    try:
        with zipfile.ZipFile(path) as archive:
            sea = archive.read("overworld.sav")
            game = archive.read("game.sav")
    except (OSError, KeyError, zipfile.BadZipFile) as error:
        raise ValueError("unreadable save: %s" % error)
    tag, count = struct.unpack("<ii", sea[:8])
    state = struct.unpack("<i", game[8:12])[0]
    head = 20 + 512 * 512
    if tag != 0x10013 or count < 0:
        raise ValueError("not a sea section")
    if count == 0:
        return state, 0, None, None, None, None
    rtag, x, y, heading, speed = struct.unpack("<iffff", sea[head:head + 20])
    if rtag != 0x10014:
        raise ValueError("no ship record")
    # As the save's text form gives them: three decimals.
    return (state, count) + tuple(round(v, 3) for v in (x, y, heading, speed))


if __name__ == "__main__":
    try:
        fields = read(sys.argv[1])
    except ValueError as error:
        sys.exit(str(error))
    print(" ".join(str(v) for v in fields[:2]) +
          "".join(" %.3f" % v for v in fields[2:] if v is not None))

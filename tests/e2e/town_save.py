#!/usr/bin/env python3
"""The town section of a save archive's game.sav: from the town's tag to the tag of the section
that follows it (the game logic's), and the game's state.
    town_save.py ARCHIVE: prints "STATE LENGTH TOWN-INDEX" """
import struct
import sys
import zipfile

TOWN, LOGIC = struct.pack("<i", 0x1000C), struct.pack("<i", 0x10000)
# The tag, then the town's registered values (6319 bytes); the town index 6241 bytes from the tag.
FIELDS, TOWN_INDEX = 6319, 6241


def section(path):
    """(state, the town section's bytes); exits when the archive holds none."""
    try:
        with zipfile.ZipFile(path) as archive:
            game = archive.read("game.sav")
    except (OSError, KeyError, zipfile.BadZipFile) as error:
        sys.exit("unreadable save: %s" % error)
    state = struct.unpack("<i", game[8:12])[0]
    start = game.find(TOWN)
    while start >= 0:
        end = game.find(LOGIC, start + 4 + FIELDS)
        if end > 0:
            return state, game[start:end]
        start = game.find(TOWN, start + 1)
    sys.exit("no town section")


if __name__ == "__main__":
    state, town = section(sys.argv[1])
    print(state, len(town), struct.unpack("<H", town[TOWN_INDEX:TOWN_INDEX + 2])[0])

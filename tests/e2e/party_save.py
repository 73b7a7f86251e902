#!/usr/bin/env python3
"""The party's vessels in a save archive's game.sav, in fleet order: each ship record's state
flags, name, crew (the ids of the members aboard) and cargo (item type and amount per stack).
As a program it prints one line a vessel, "FLAGS NAME | CREW | CARGO", and exits with status 1
when the archive holds no readable party.
    party_save.py ARCHIVE"""
import struct
import sys
import zipfile

SHIP, INVENTORY = struct.pack("<i", 0x10007), struct.pack("<i", 0x1000B)
# A ship record: its tag, the vessel type and two wave phases, the state block (flags, marker,
# three reserved bytes, the distance sailed, the 64-byte name) and the crew block (a count and 32
# ids); its cargo's record follows at once: a tag, the selected slot, the count and 128 slots of
# 16 bytes (type, condition, param1, param2, the amount as a float, the owner).
STATE, CREW, CARGO = 16, 92, 224
SLOTS, SLOT = 128, 16


def vessels(path):
    """[(flags, name, crew ids, [(type, amount), ...]), ...]; raises ValueError when the archive
    cannot be read."""
    try:
        with zipfile.ZipFile(path) as archive:
            game = archive.read("game.sav")
    except (OSError, KeyError, zipfile.BadZipFile) as error:
        raise ValueError("unreadable save: %s" % error)
    found, at = [], game.find(SHIP)
    while at >= 0:
        # A ship record is known by its cargo's tag where the record's fixed part ends.
        if game[at + CARGO:at + CARGO + 4] == INVENTORY:
            flags = struct.unpack("<I", game[at + STATE:at + STATE + 4])[0]
            name = game[at + STATE + 12:at + STATE + 76].split(b"\0")[0].decode("utf-8", "replace")
            count = struct.unpack("<i", game[at + CREW:at + CREW + 4])[0]
            crew = list(struct.unpack("<%di" % count, game[at + CREW + 4:at + CREW + 4 + 4 * count]))
            stacks = struct.unpack("<i", game[at + CARGO + 8:at + CARGO + 12])[0]
            cargo = []
            for k in range(stacks):
                slot = at + CARGO + 12 + k * SLOT
                cargo.append((game[slot], round(struct.unpack("<f", game[slot + 8:slot + 12])[0], 3)))
            found.append((flags, name, crew, cargo))
            at += CARGO + 12 + SLOTS * SLOT
        at = game.find(SHIP, at + 1)
    return found


if __name__ == "__main__":
    try:
        fleet = vessels(sys.argv[1])
    except ValueError as error:
        sys.exit(str(error))
    if not fleet:
        sys.exit("no vessel")
    for flags, name, crew, cargo in fleet:
        print("%d %s | %s | %s" % (flags, name, crew, cargo))

#!/usr/bin/env python3
"""Writes a few well-formed inputs for the save-game fuzzer into the folder given."""
import io
import os
import struct
import sys
import zipfile

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


# An empty party: its tag, selection 0, no gold, no reputation, the reserved values and no
# members or vessels.
EMPTY_PARTY = struct.pack("<iidd", 0x1000D, 0, 0.0, 0.0) + bytes(64) + struct.pack("<ii", 0, 0)

# A party the game wrote: two members (one walking a path, with equipment and goods) and a
# ship with one of them aboard and cargo.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "party_seeds", "two_members_and_ship"), "rb") as f:
    SAVED_PARTY = f.read()


def game_sav(state=16, turn=3, season=1, tutorial=False, party=EMPTY_PARTY):
    data = struct.pack("<iiiii", 12, 0xFFFF, state, turn, 1500) + bytes([season, 0, 0, 0])
    data += bytes(640) + struct.pack("<i", 0) + bytes([1])
    tags = [0x1000C, 0x10000, 0x10011, 0x1001B, 0x1001E] + ([0x1001A] if tutorial else [])
    return data + party + b"".join(struct.pack("<i", t) for t in tags)


def overworld_sav(ships):
    """The sea's section: tag, ship count, saved view, wind seed, the reserved grid, then one
    26-byte record per ship (tag, x, y, heading, speed, sail, brake, vessel)."""
    data = struct.pack("<iiiiI", 0x10013, len(ships), 3, 4, 123) + bytes(512 * 512)
    for x, y, heading, speed, sail, vessel in ships:
        data += struct.pack("<iffffBBi", 0x10014, x, y, heading, speed, sail, 0, vessel)
    return data


def archive(files, method):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", method) as z:
        for name, content in files.items():
            z.writestr(name, content)
    return buf.getvalue()


files = {
    "game.sav": game_sav(),
    "overworld.sav": struct.pack("<i", 0x10013),
    "vars.sav": struct.pack("<i", 0x10025),
    "symbols.sav": struct.pack("<i", 0x10027),
    "sector_1_1.png": bytes(range(256)) * 4,
}
# The first byte chooses the path: even = an archive through the whole load, odd = game.sav.
seeds = {
    "archive_deflated": b"\x00" + archive(files, zipfile.ZIP_DEFLATED),
    "archive_stored": b"\x00" + archive(files, zipfile.ZIP_STORED),
    "archive_tutorial": b"\x00" + archive(dict(files, **{"game.sav": game_sav(5, tutorial=True)}), zipfile.ZIP_DEFLATED),
    "gamesav": b"\x01" + game_sav(),
    "gamesav_exploration": b"\x01" + game_sav(1),
    "gamesav_tutorial": b"\x01" + game_sav(5, tutorial=True),
    "gamesav_party": b"\x01" + game_sav(1, party=SAVED_PARTY),
    "archive_party": b"\x00" + archive(dict(files, **{"game.sav": game_sav(1, party=SAVED_PARTY)}), zipfile.ZIP_DEFLATED),
    # A game saved at sea: the party's ship sailing, and a second record past the vessels.
    "archive_sea": b"\x00" + archive(dict(files, **{"game.sav": game_sav(3, turn=89, party=SAVED_PARTY),
                                                    "overworld.sav": overworld_sav([(402.0, 510.5, 725.0, 12.5, 1, 0),
                                                                                    (10.0, 20.0, -30.0, 0.0, 0, 7)])}),
                                    zipfile.ZIP_DEFLATED),
}
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)

#!/usr/bin/env python3
"""Writes a few well-formed inputs for the save-game fuzzer into the folder given."""
import io
import os
import struct
import sys
import zipfile

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def game_sav(state=16, turn=3, season=1, tutorial=False):
    data = struct.pack("<iiiii", 12, 0xFFFF, state, turn, 1500) + bytes([season, 0, 0, 0])
    data += bytes(640) + struct.pack("<i", 0) + bytes([1])
    tags = [0x1000D, 0x1000C, 0x10000, 0x10011, 0x1001B, 0x1001E] + ([0x1001A] if tutorial else [])
    return data + b"".join(struct.pack("<i", t) for t in tags)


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
}
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)

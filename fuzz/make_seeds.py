#!/usr/bin/env python3
"""Writes inputs for the save-game fuzzer into the folder given: whole saves the game can load,
and saves damaged the ways players have met (each refused whole by the load), so that the
fuzzer starts from both sides of every section's checks."""
import io
import os
import struct
import sys
import zipfile
import zlib

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def i32(v):
    return struct.pack("<i", v)


def patch(data, at, value):
    return data[:at] + value + data[at + len(value):]


# An empty party: its tag, selection 0, no gold, no reputation, the reserved values and no
# members or vessels.
EMPTY_PARTY = struct.pack("<iidd", 0x1000D, 0, 0.0, 0.0) + bytes(64) + struct.pack("<ii", 0, 0)

# A party the game wrote: two members (one walking a path, with equipment and goods) and a
# ship with one of them aboard and cargo.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "party_seeds", "two_members_and_ship"), "rb") as f:
    SAVED_PARTY = f.read()
# Places in it: the first member's first item's type byte, and the ship's kind byte (its map
# object's record, 98 bytes after that record's tag).
FIRST_ITEM_TYPE = SAVED_PARTY.index(i32(0x1000B)) + 12
SHIP_KIND = SAVED_PARTY.index(i32(0x10001), SAVED_PARTY.index(i32(0x10007))) + 98
assert SAVED_PARTY[SHIP_KIND] == 1 and SAVED_PARTY[FIRST_ITEM_TYPE] == 35


def inventory(items=()):
    """An inventory record: its tag, the selection, the count and 128 slots of 16 bytes, each item
    (type, condition, param1, param2, param3, owner id) at the slot's start."""
    slots = b"".join(struct.pack("<BfBhii", *item).ljust(16, b"\0") for item in items)
    return i32(0x1000B) + struct.pack("<ii", 0, len(items)) + slots.ljust(128 * 16, b"\0")


def town(town_index=2, hire_count=0, departures=(), price=0.0, count=None, supplies=None):
    """The town section: its tag, the 6319 bytes of its values, the 32-byte departures
    (destination, seasons, fare, cargo fare, booked) and four supplies inventories."""
    n = len(departures) if count is None else count
    fields = bytes([n]) + bytes(64) + bytes([hire_count, 0, 0, 0]) + i32(0) + struct.pack("<4i", 1, 1, 0, 0)
    fields += bytes(2048) + struct.pack("<HH", 1, 0) + struct.pack("<d", price) * 512
    fields += struct.pack("<H", town_index) + struct.pack("<4I", 3, 11, 7, 0) + struct.pack("<h", 2) + bytes(62)
    assert len(fields) == 6319
    records = b"".join(struct.pack("<BB6xddB7x", *d) for d in departures)
    if supplies is None:
        supplies = [inventory([(35, 1.0, 0, 0, 4, 0)]), inventory(), inventory(), inventory()]
    return i32(0x1000C) + fields + records + b"".join(supplies)


def world(width=256, height=256, towns=0, level=0, pois=(), objects=0):
    fields = struct.pack("<HH", width, height) + bytes(32) + struct.pack("<BiHHB", towns, 0, objects, len(pois), level)
    # The generation arguments: the size asked for, 8 temples, 20 villages, 26 octaves.
    fields += struct.pack("<HHHHiffBf", width, height, 8, 20, 26, 10.0, 20.0, 0, 0.45)
    assert len(fields) == 71
    records = b"".join(i32(0x10026) + name.ljust(64, b"\0") + struct.pack("<iiB", x, y, 0) for name, x, y in pois)
    return i32(0x1001B) + fields + records


def weather(timer=-3, state=0, intensity=0.0):
    return i32(0x1001E) + struct.pack("<iBf", timer, state, intensity)


def game_sav(state=16, turn=3, season=1, tutorial=False, party=EMPTY_PARTY, version=12, world_section=None,
             weather_section=None, next_id=40, town_section=None):
    data = struct.pack("<iiiii", version, 0xFFFF, state, turn, 1500) + bytes([season, 0, 0, 0])
    data += bytes(640) + i32(0) + bytes([1])
    data += party + (town_section if town_section is not None else town(2 if state == 2 else 9999))
    # The controller: no selected action, the next object id, the view.
    data += i32(0x10000) + struct.pack("<ii", -1, next_id) + bytes(16)
    data += i32(0x10011) + (world_section if world_section is not None else world())
    data += weather_section if weather_section is not None else weather()
    return data + (i32(0x1001A) if tutorial else b"")


def var_store():
    name = lambda n: n.encode().ljust(128, b"\0")[:128]
    data = i32(0x10025) + struct.pack("<iiii", 1, 1, 1, 1)
    data += name("met_ferryman") + bytes([1])
    data += name("quest_stage") + i32(3)
    data += name("debt") + struct.pack("<d", 12.75)
    return data + name("captain") + struct.pack("<H", 6) + b"Reuben"


def symbols():
    definition = b"the old well"
    return i32(0x10027) + i32(1) + i32(7) + bytes([1]) + struct.pack("<iihH", 0, 0, 0, len(definition)) + definition


def plain_object(object_id, kind=0, x=48.0, y=80.0):
    # Counts (no yields, sprites or sounds), id, no links, position, offsets, kind, state
    # words, attack timer, layer.
    links = b"\xff" * 64 + bytes(4) + i32(-1) + i32(-1)
    body = bytes(3) + i32(object_id) + links + struct.pack("<ffbbbB", x, y, 0, 0, 0, kind) + bytes(64)
    return i32(0x10001) + body + struct.pack("<fB", 0.0, 0)


def overworld_sav(ships):
    """The sea's section: tag, ship count, saved view, wind seed, the reserved grid, then one
    26-byte record per ship (tag, x, y, heading, speed, sail, brake, vessel)."""
    data = struct.pack("<iiiiI", 0x10013, len(ships), 3, 4, 123) + bytes(512 * 512)
    for x, y, heading, speed, sail, vessel in ships:
        data += struct.pack("<iffffBBi", 0x10014, x, y, heading, speed, sail, 0, vessel)
    return data


def png(width, height, announced=()):
    """A sector image of open water: RGBA rows, every pixel 0,0,0,255 but those at `announced`,
    whose red 1 tells of a tile kept in the sector's records."""
    rows = []
    for y in range(height):
        row = bytearray(b"\0\0\0\xff" * width)
        for ax, ay in announced:
            if ay == y:
                row[4 * ax] = 1
        rows.append(b"\0" + bytes(row))
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b"")


# The four sector images of a 256 x 256 world, which the island and the sea show.
SECTORS = {"m_%d_%d.png" % (x, y): png(192, 128) for x in range(2) for y in range(2)}


def archive(files, method=zipfile.ZIP_DEFLATED):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", method) as z:
        for name, content in files.items():
            if content is not None:
                z.writestr(name, content)
    return buf.getvalue()


files = dict(SECTORS, **{
    "game.sav": game_sav(),
    "overworld.sav": overworld_sav([]),
    "vars.sav": i32(0x10025) + bytes(16),
    "symbols.sav": i32(0x10027),
    "sector_1_1.png": bytes(range(256)) * 4,
})
whole = dict(files, **{
    "game.sav": game_sav(1, party=SAVED_PARTY, world_section=world(pois=[(b"old_well", 300, 41)], objects=1),
                         weather_section=weather(5, 2, 0.5)),
    "vars.sav": var_store(),
    "symbols.sav": symbols(),
    "objs.sav": plain_object(41),
    "meta.sav": i32(2) + struct.pack("<HHHH", 10, 12, 200, 31),
})


def damaged(**changes):
    return archive(dict(whole, **changes))


# The party's member aboard its ship: the vessel id and the campsite id in its record.
SHIP_ID = struct.unpack("<i", SAVED_PARTY[SHIP_KIND - 98 + 7:SHIP_KIND - 98 + 11])[0]
ABOARD = SAVED_PARTY.index(i32(SHIP_ID) + i32(-1))
assert ABOARD < SHIP_KIND
# A game saved at sea with the party's ship sailing, and its sea section.
AT_SEA = game_sav(3, turn=89, party=SAVED_PARTY)
SAILING = (402.0, 510.5, 725.0, 12.5, 1, 0)
# The tutorial's island with one tile kept in its records, which are cut short.
TUTORIAL_ISLAND = {"tut_0_0.png": png(128, 128, [(5, 6)]), "tut_0_0.dat": i32(0x1000E) + bytes(9)}


# The first byte chooses the path: even = an archive through the whole load, odd = game.sav.
seeds = {
    "archive_deflated": b"\x00" + archive(files),
    "archive_stored": b"\x00" + archive(files, zipfile.ZIP_STORED),
    "archive_tutorial": b"\x00" + archive(dict(files, **{"game.sav": game_sav(5, tutorial=True)})),
    "archive_town": b"\x00" + archive(dict(files, **{"game.sav": game_sav(2)})),
    "archive_overworld": b"\x00" + archive(dict(files, **{"game.sav": game_sav(3)})),
    "archive_whole": b"\x00" + archive(whole),
    "gamesav": b"\x01" + game_sav(),
    "gamesav_exploration": b"\x01" + game_sav(1),
    "gamesav_tutorial": b"\x01" + game_sav(5, tutorial=True),
    "gamesav_party": b"\x01" + game_sav(1, party=SAVED_PARTY),
    "archive_party": b"\x00" + archive(dict(files, **{"game.sav": game_sav(1, party=SAVED_PARTY)})),
    # A game saved at sea: the party's ship sailing, and a second record past the vessels.
    "archive_sea": b"\x00" + archive(dict(files, **{"game.sav": game_sav(3, turn=89, party=SAVED_PARTY),
                                                    "overworld.sav": overworld_sav([(402.0, 510.5, 725.0, 12.5, 1, 0),
                                                                                    (10.0, 20.0, -30.0, 0.0, 0, 7)])})),
    # Damaged the ways players met: every "damaged_" one is refused whole; the lagging id
    # counter loads, raised above the ids in use.
    "damaged_cut_in_party": b"\x00" + damaged(**{"game.sav": game_sav(1, party=SAVED_PARTY)[:2000]}),
    "damaged_members": b"\x00" + damaged(**{"game.sav": game_sav(1, party=patch(SAVED_PARTY, 88, i32(0x7FFFFFFF)))}),
    "damaged_vessels": b"\x00" + damaged(**{"game.sav": game_sav(1, party=patch(SAVED_PARTY, 92, i32(-5)))}),
    "damaged_item_type": b"\x00" + damaged(**{"game.sav": game_sav(1, party=patch(SAVED_PARTY, FIRST_ITEM_TYPE, b"\x3c"))}),
    "damaged_ship_kind": b"\x00" + damaged(**{"game.sav": game_sav(1, party=patch(SAVED_PARTY, SHIP_KIND, b"\x02"))}),
    "damaged_world_empty": b"\x00" + damaged(**{"game.sav": game_sav(1, world_section=world(0, 0))}),
    "damaged_world_huge": b"\x00" + damaged(**{"game.sav": game_sav(1, world_section=world(65535, 65535))}),
    "damaged_pois": b"\x00" + damaged(**{"game.sav": game_sav(1, world_section=patch(world(), 47, b"\xff\xff"))}),
    "damaged_weather": b"\x00" + damaged(**{"game.sav": game_sav(1, weather_section=weather(5, 9, 0.5))}),
    "damaged_version": b"\x00" + damaged(**{"game.sav": game_sav(1, version=-5)}),
    "lagging_id_counter": b"\x00" + damaged(**{"game.sav": game_sav(1, party=SAVED_PARTY, next_id=1)}),
    "damaged_no_overworld": b"\x00" + damaged(**{"overworld.sav": None}),
    "damaged_overworld_tag_only": b"\x00" + damaged(**{"overworld.sav": i32(0x10013)}),
    "damaged_overworld_heading": b"\x00" + damaged(**{"overworld.sav": overworld_sav([(40.0, 50.0, float("inf"), 1.0, 0, 0)])}),
    # The town: in town 2 with a departure and goods kept; hostile values the load refuses.
    "archive_town_departures": b"\x00" + archive(dict(files, **{"game.sav": game_sav(2, town_section=town(
        departures=[(0, 1, 25.0, 8.0, 1)]))})),
    "damaged_town_hires": b"\x00" + damaged(**{"game.sav": game_sav(2, town_section=town(hire_count=9))}),
    "damaged_town_index": b"\x00" + damaged(**{"game.sav": game_sav(1, town_section=town(town_index=3))}),
    "damaged_town_outside": b"\x00" + damaged(**{"game.sav": game_sav(2, town_section=town(town_index=9999))}),
    "damaged_town_price": b"\x00" + damaged(**{"game.sav": game_sav(2, town_section=town(price=float("nan")))}),
    "damaged_town_destination": b"\x00" + damaged(**{"game.sav": game_sav(2, town_section=town(
        departures=[(3, 0, 20.0, 5.0, 0)]))}),
    "damaged_town_departures": b"\x00" + damaged(**{"game.sav": game_sav(2, town_section=town(count=255))}),
    "damaged_town_supplies": b"\x00" + damaged(**{"game.sav": game_sav(2, town_section=town(
        supplies=[inventory(), i32(0x1000A) + bytes(2056), inventory(), inventory()]))}),
    "damaged_vars": b"\x00" + damaged(**{"vars.sav": var_store()[:60]}),
    "damaged_symbols": b"\x00" + damaged(**{"symbols.sav": symbols()[:20]}),
    "damaged_objs": b"\x00" + damaged(**{"objs.sav": plain_object(41, kind=1)}),
    "damaged_meta": b"\x00" + damaged(**{"meta.sav": i32(1000)}),
    "gamesav_damaged_world": b"\x01" + game_sav(1, world_section=world(0, 0)),
    # The sea section that lost its ship: a stray word where a record begins, no record for the
    # vessel at sea, bytes after the last record, two records for one vessel.
    "damaged_sea_stray_record": b"\x00" + damaged(**{"game.sav": AT_SEA, "overworld.sav": patch(
        overworld_sav([SAILING]), 4, i32(2))[:20 + 512 * 512] + i32(0x12345678) + overworld_sav([SAILING])[20 + 512 * 512:]}),
    "damaged_sea_no_ship": b"\x00" + damaged(**{"game.sav": AT_SEA, "overworld.sav": overworld_sav([])}),
    "damaged_sea_trailing": b"\x00" + damaged(**{"game.sav": AT_SEA, "overworld.sav": overworld_sav([SAILING]) + bytes(3)}),
    "damaged_sea_two_records": b"\x00" + damaged(**{"game.sav": AT_SEA, "overworld.sav": overworld_sav([SAILING, SAILING])}),
    # A game saved at sea by a party that owns no vessel at all, its sea section sailing one.
    "damaged_sea_no_vessel": b"\x00" + damaged(**{"game.sav": game_sav(3, turn=89), "overworld.sav": overworld_sav([SAILING])}),
    # The objects file gone or empty while the world counts one object.
    "damaged_objs_missing": b"\x00" + damaged(**{"objs.sav": None}),
    "damaged_objs_empty": b"\x00" + damaged(**{"objs.sav": b""}),
    # A member aboard a vessel the party does not own, and inside a campsite that is not there.
    "damaged_member_vessel": b"\x00" + damaged(**{"game.sav": game_sav(1, party=patch(SAVED_PARTY, ABOARD, i32(77)))}),
    "damaged_member_camp": b"\x00" + damaged(**{"game.sav": game_sav(1, party=patch(
        SAVED_PARTY, ABOARD, i32(-1) + i32(SHIP_ID)))}),
    # Sector images missing, cut short or garbage; the tutorial's tile records cut short.
    "damaged_sector_missing": b"\x00" + damaged(**{"m_1_1.png": None}),
    "damaged_sector_cut": b"\x00" + damaged(**{"m_0_1.png": SECTORS["m_0_1.png"][:40]}),
    "damaged_sector_garbage": b"\x00" + damaged(**{"m_1_0.png": bytes(range(256)) * 3}),
    "damaged_tutorial_records": b"\x00" + archive(dict(files, **TUTORIAL_ISLAND, **{"game.sav": game_sav(5, tutorial=True)})),
    # Town values out of their ranges: a stock of 2^31, a fare of NaN.
    "damaged_town_stock": b"\x00" + damaged(**{"game.sav": game_sav(2, town_section=patch(town(), 93 + 4 * 24, i32(-2 ** 31)))}),
    "damaged_town_fare": b"\x00" + damaged(**{"game.sav": game_sav(2, town_section=town(
        departures=[(0, 1, float("nan"), 8.0, 1)]))}),
}
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)

"""Damaged saves chosen in the load window of a game at sea, one of each kind players have met:
a sea section that lost its ship, a party at sea that lost its vessel, an island whose objects
file is gone, a member inside a campsite that is not there, a sector image cut short, a town
whose store holds a stock of 2^31.
Each is refused with a line naming its section and an information window, and the game at sea
goes on as it was: saved again, it writes the same game and sea sections. Then a sector image
of the running game turns into a folder, and F5 fails with a message, writing no archive and
leaving the earlier save whole.
    saves_damaged.py SCALE GAME XCLOSE DATA SEA_SAVES ISLAND_SAVES TOWN_SAVES"""
import os
import re
import shutil
import struct
import zipfile

import e2elib
from sea import HIDE, Sea

# The id of the information window, which the refusal opens.


def i32(value):
    return struct.pack("<i", value)


def repack(source, target, change):
    """TARGET: the archive SOURCE with its files (name: bytes) changed by CHANGE."""
    with zipfile.ZipFile(source) as archive:
        files = {name: archive.read(name) for name in archive.namelist()}
    change(files)
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as archive:
        for name in sorted(files):
            archive.writestr(name, files[name])


def no_ship(files):
    # The sea section announces no ship and holds none, while the party's vessel is at sea.
    files["overworld.sav"] = files["overworld.sav"][:4] + i32(0) + files["overworld.sav"][8:20 + 512 * 512]


def no_vessel(files):
    # The party at sea keeps its members, all ashore, and loses its one vessel: the vessel
    # count that closes the party's own fields becomes 0, the ship's record (the party's last,
    # just before the town section's tag) goes, and no member names it any more. The sea
    # section keeps its ship.
    game = files["game.sav"]
    party = game.index(i32(0x1000D))
    counts = party + 4 + 4 + 8 + 8 + 8 * 8
    members, vessels = struct.unpack("<ii", game[counts:counts + 8])
    town = game.index(i32(0x1000C), party)
    ship = game.rindex(i32(0x10007), party, town)
    if vessels != 1:
        raise SystemExit("the sea save's party has %d vessels, not one" % vessels)
    # The ship's own id lies in its map-object record, which ends the ship's record; a member
    # aboard names it just before its (empty) campsite id.
    vessel = struct.unpack("<i", game[game.rindex(i32(0x10001), ship, town) + 7:][:4])[0]
    aboard = i32(vessel) + i32(-1)
    if game.count(aboard, party, ship) != members:
        raise SystemExit("not every member of the sea save is aboard vessel %d" % vessel)
    kept = game[party:counts + 4] + i32(0) + game[counts + 8:ship].replace(aboard, i32(-1) + i32(-1))
    files["game.sav"] = game[:party] + kept + game[town:]


def no_objects(files):
    del files["objs.sav"]


def ghost_camp(files):
    # The camp's own id lies in its map-object record, which ends the campsite's record after
    # its members and its goods; the member inside names it right after its (empty) vessel id.
    objects = files["objs.sav"]
    camp = struct.unpack("<i", objects[objects.rindex(i32(0x10001)) + 7:][:4])[0]
    game = files["game.sav"]
    at = game.index(i32(-1) + i32(camp))
    files["game.sav"] = game[:at] + i32(-1) + i32(777777) + game[at + 8:]


def cut_sector(files):
    files["m_1_1.png"] = files["m_1_1.png"][:len(files["m_1_1.png"]) // 2]


def huge_stock(files):
    # The stock of fresh water in town 0: the town section's values begin after its tag.
    game = files["game.sav"]
    at = game.index(i32(0x1000C)) + 93 + 4 * 24
    files["game.sav"] = game[:at] + struct.pack("<I", 2 ** 31) + game[at + 4:]


def sections(path):
    with zipfile.ZipFile(path) as archive:
        return archive.read("game.sav"), archive.read("overworld.sav")


scale, game, xclose, data, rest = e2elib.arguments(4)
if len(rest) < 3:
    raise SystemExit("usage: " + __doc__.splitlines()[-1].strip())
sea_saves, island_saves, town_saves = rest[:3]

with e2elib.Run("damaged saves scale %s" % scale, hide=HIDE) as run:
    sea = Sea(run, game, xclose, data, int(scale))
    made = run.path("made")
    os.makedirs(made)
    damaged = [
        ("z1_noship", os.path.join(sea_saves, "sea.sav"), no_ship, "overworld.sav"),
        ("z1_novessel", os.path.join(sea_saves, "sea.sav"), no_vessel, "overworld.sav"),
        ("z2_noobjects", os.path.join(island_saves, "island_camp.sav"), no_objects, "World"),
        ("z3_ghostcamp", os.path.join(island_saves, "island_camp.sav"), ghost_camp, "Party"),
        ("z4_cutsector", os.path.join(sea_saves, "sea.sav"), cut_sector, "sector"),
        ("z6_stock", os.path.join(town_saves, "town2.sav"), huge_stock, "Town"),
    ]
    for name, source, change, _ in damaged:
        repack(source, os.path.join(made, name + ".sav"), change)
        sea.saves.append(os.path.join(made, name + ".sav"))
    # The sea save first in name order: the title's "Load game" takes the first row.
    sea.saves.append(os.path.join(sea_saves, "sea.sav"))
    sea.start()
    sea.load_from_title()
    # The binoculars hold the fleet where it is: two saves of the same moment are equal.
    sea.binoculars(True)
    kept = sea.save_as("kept")
    before = sections(run.path("data/savegames/kept.sav"))

    def middle(rect):
        return rect[0] + rect[2] // 2, rect[1] + rect[3] // 2

    for name, _, _, section in damaged:
        mark = run.mark()
        run.focus()
        run.key_until("F6", r'^Placed row \d+ in -?\d+ at .* "%s\.sav"$' % name, "F6 opened no load window")
        run.click_place("the load window did not list %s" % name, kind="row", text=re.escape(name + ".sav"),
                        since=mark)
        load = run.wait_place("the load window had no load button", kind="button", text="Load", since=mark)
        uncovered = run.lines(r"^Transition finished \(ID: 5\)$")
        run.click_for(*middle(load), r"^Refusing save game %s: its %s section is damaged$" % (name, section),
                      "the save %s was not refused by its %s section" % (name, section))
        run.wait_place("no message told that %s cannot be read" % name, kind="window",
                       ident=run.named_id("GuiId.MESSAGE_WINDOW"), since=mark)
        if run.lines(r"^Game restored!$") != 1:
            run.fail("the damaged save %s was reported restored" % name)
        # The load's dissolve uncovers the game as it was, the message over it.
        run.wait_more(r"^Transition finished \(ID: 5\)$", uncovered, "the refused load did not uncover the game")
        if name == "z1_noship":
            run.wait_shot("the refusal's message did not show", lambda shot: shot.ink() > 0 or "blank", "refused")
        okay = run.wait_place("the message had no Okay", kind="button", text="Okay",
                              owner=run.named_id("GuiId.MESSAGE_WINDOW"), since=mark)
        run.click(*middle(okay))
        run.park()

    # The game at sea is the one loaded from the title: saved again, the same sections.
    again = sea.save_as("then")
    if sections(run.path("data/savegames/then.sav")) != before:
        run.fail("the refused loads changed the game: %r then %r" % (kept, again))

    # A sector image of the running game becomes a folder: F5 fails and says so, and writes no
    # archive; the earlier save stays as it was.
    image = run.path("data/savegames/current/m_1_0.png")
    os.remove(image)
    os.makedirs(image)
    earlier = open(run.path("data/savegames/kept.sav"), "rb").read()
    mark = run.mark()
    run.click_for(*sea.name_new_save("gone"), r"^Game not saved: its sector files would not load$",
                  "the save with an unreadable sector image did not fail")
    run.wait_place("no message told that the game was not saved", kind="window",
                   ident=run.named_id("GuiId.MESSAGE_WINDOW"), since=mark)
    run.wait_shot("the failed save's message did not show", lambda shot: shot.ink() > 0 or "blank", "notsaved")
    if run.lines(r"^Game saved!$") != 2:
        run.fail("the failed save was reported saved")
    if os.path.exists(run.path("data/savegames/gone.sav")):
        run.fail("the failed save wrote an archive")
    if open(run.path("data/savegames/kept.sav"), "rb").read() != earlier:
        run.fail("the earlier save changed")
    shutil.rmtree(image)
    run.close()

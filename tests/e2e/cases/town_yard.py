"""The yard of town 1 from the title screen: "Load game" of the party in town 1 with gold (its
ship, and a second one in the yard); the innkeeper, asked about rooms, lets the party wait out
the seasons; the first season finishes the ship in the yard, whose window keeps its offered
name; the shipwright then starts a new ship, which two more seasons finish and which is named by
typing into the name field; the docks then show that ship, not a build, and the game saved holds
its name.
    town_yard.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import sys
import zipfile

import e2elib
from town import Town, light_share

NAME = "Tern"

with e2elib.Run("town yard x%s" % sys.argv[1], hide=r"^\((SpriteManager|SoundManager)\)|^getRootWidget") as run:
    t = Town(run, e2elib.arguments(5), town=1)
    s, w, h = t.s, t.w, t.h
    t.start(["town1_gold"])
    t.load(0, "title")
    if not run.lines(r"^### CREATE TOWN UI ###$"):
        run.fail("the town save did not open the town")
    if not run.lines(r"^\tVessels: 2$"):
        run.fail("the save did not hold the ship and the one in the yard")

    def shows(rect, band, least=40):
        """A test for wait_shot: the window's light fill in BAND (unscaled, from its corner)."""
        area = (rect[0] + band[0] * s, rect[1] + band[1] * s, band[2] * s, band[3] * s)

        def test(shot):
            share = light_share(shot, area)
            return share >= least or "%d%% light in %s: %s" % (share, list(area), shot.describe(area))
        return test

    t.conversation(0, r"dialogs/innkeeper/main\.lua", 2, "innkeeper")

    # A finished ship's window: the name field, the done button below it, and its fill between
    # the two.
    done_window = t.middle(240, 104)
    field = (done_window[0] + (64 + 120) * s, done_window[1] + (62 + 8) * s)
    done = (done_window[0] + 120 * s, done_window[1] + (104 - 13 + 9) * s)
    band = (12, 80, 216, 8)

    def finished(season, name=None):
        run.wait_shot("season %d finished no ship" % season, shows(done_window, band), "complete%d" % season)
        if name:
            run.click(*field)
            run.key(*["BackSpace"] * 64)
            run.type(name)
        area = (done_window[0] + band[0] * s, done_window[1] + band[1] * s, band[2] * s, band[3] * s)
        t.changes(done, area, "the done button did not close the window of season %d" % season,
                  "named%d" % season, least=area[2] * area[3] // 2)

    # The ship in the yard is finished first: the yard only offers a new build once the party's
    # last ship is afloat.
    t.pass_season()
    finished(1)

    # The yard: the harbour menu's third button; its window's fill shows along its foot, below
    # the harbour menu.
    hx, hy = t.harbour_menu()
    yard = t.middle(264, 176)
    foot = (8, 153, 248, 8)
    run.click_until_shot(hx + (116 + 22) * s, hy + (22 + 22) * s, "the shipwright's window did not open",
                         shows(yard, foot), "yard")
    run.park()
    # "Start building": the offer gives way to the build's progress.
    t.changes((yard[0] + (10 + 62 + 60) * s, yard[1] + (40 + 74 + 9) * s),
              (yard[0] + 10 * s, yard[1] + 40 * s, 244 * s, 112 * s), "the build did not start", "build")
    t.changes((yard[0] + 132 * s, yard[1] + (176 - 13 + 9) * s),
              (yard[0] + foot[0] * s, yard[1] + foot[1] * s, foot[2] * s, foot[3] * s),
              "the shipwright's window did not close", "yard_closed", least=foot[2] * foot[3] * s * s // 2)

    # Two seasons build it; the name typed is its name.
    t.pass_season()
    t.pass_season()
    finished(3, NAME)

    # The docks show the new ship (the build's place): the title bars over its crew and cargo
    # lists, which a ship still being built has none of.
    hx, hy = t.harbour_menu()
    docks = t.middle(267, 229)
    docks = (docks[0], docks[1] + 10, docks[2], docks[3])
    foot = (docks[0] + 8 * s, docks[1] + 209 * s, 150 * s, 5 * s)
    bars = [(docks[0] + 10 * s, docks[1] + (y - 10) * s, 100 * s, 6 * s) for y in (60, 145)]

    def ship_shown(shot):
        fill = light_share(shot, foot)
        dark = [100 - light_share(shot, bar) for bar in bars]
        return (fill >= 40 and min(dark) >= 60) or "%d%% light at the foot, %s%% dark in the title bars: %s" % (
            fill, dark, shot.describe(bars[0]))
    run.click_until_shot(hx + (10 + 22) * s, hy + (22 + 22) * s, "the docks did not show the new ship", ship_shown,
                         "docks")
    run.click(docks[0] + (267 - 97 + 45) * s, docks[1] + (229 - 13 + 9) * s)
    run.park()

    saved = t.save("yard")
    with zipfile.ZipFile(saved) as archive:
        game = archive.read("game.sav")
    if (NAME + "\0").encode() not in game:
        run.fail("the saved game holds no ship named %s" % NAME)
    t.script_errors()
    run.close()

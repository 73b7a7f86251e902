"""A visit to town 2 from the title screen: "Load game" of the sea beside the town, the land
button calls at it: its picture with the ship in the harbour and the chimney smoke, its name and
date; W, A, S and D move the camera; the tavern and harbour buttons glide it to their places; the
map button opens the world map; "Save game" and "Load game" give back the same town section; the travel
button's window sails out to sea.
    town_visit.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import sys

import e2elib
import town_save
from town import SHIP, SMOKE, Town

with e2elib.Run("town visit x%s" % sys.argv[1], hide=r"^\((SpriteManager|SoundManager)\)|^getRootWidget") as run:
    t = Town(run, e2elib.arguments(5))
    s, w, h = t.s, t.w, t.h
    t.start(["town_sea"])
    t.load(0, "title")
    if not run.lines(r"^\tShip count: 1$"):
        run.fail("the sea save read no ship")

    # The sea panel's land button, bottom right: town 2 is within reach.
    run.click_place_for(r"^### CREATE TOWN UI ###$", "the land button did not call at the town", kind="button",
                        ident=run.named_id("GuiId.SEA_LAND"))
    run.park()
    t.wait_town("the town's picture with the ship in the harbour did not show", [(SHIP, True)], "arrived")
    t.wait_town("no chimney smoke rose", [(SMOKE, True)], "smoke")
    # The town's name and the date over the picture, in the middle of the top.
    vx, vy = t.view
    label = ((w // 2 - 60 * s + vx) // s, (28 * s + vy) // s, 120, 30)
    t.wait_town("no town name and date over the picture", [(label, True)], "label")

    t.close_notice()

    # W, A, S and D move the camera over the picture, each its own way.
    middle = (0, 40 * s, w, h - 120 * s)
    for key, sign in (("d", (-1, 0)), ("a", (1, 0)), ("s", (0, -1)), ("w", (0, 1))):
        before = run.grab("before_%s" % key)

        def moved(shot=None):
            found = before.shift(run.grab("after_%s" % key), middle)
            return found is not None and found != (0, 0) and \
                all((v > 0) == (d > 0) for v, d in zip(found, sign) if d != 0)
        run.hold(key, "%s did not move the camera" % key.upper(), moved)

    # The tavern button glides the camera to the tavern, the harbour button back to the harbour.
    # The location buttons stand where the game reports them.
    run.click(*t.location("TAVERN"))
    tavern = t.camera((262, 409))
    t.wait_town("the tavern button did not bring the camera to the tavern", [], "tavern", view=tavern)
    run.click(*t.location("HARBOUR"))
    t.wait_town("the harbour button did not bring the camera back", [(SHIP, True)], "harbour")

    # The map button opens the world map; Escape closes it.
    palettes = run.lines(r"^Changing to pal")
    run.click(*t.location("WORLD_MAP"))
    run.wait_more(r"^Changing to pal", palettes, "the map button did not open the world map")
    run.park()
    run.key("Escape")
    run.wait_more(r"^Changing to pal", palettes + 1, "Escape did not close the world map")
    t.wait_town("the world map did not give the town back", [(SHIP, True)], "back")

    # "Save game", then "Load game" of that save: the town section comes back byte for byte.
    first = t.save("intown")
    state, saved = town_save.section(first)
    if state != 2:
        run.fail("the town was saved in state %d" % state)
    t.load(0, "window")
    again = t.save("reread")
    if town_save.section(again)[1] != saved:
        run.fail("the town section read back differs from the one saved")

    # The travel button: the party's own ship, crewed, offers to sail out to sea.
    opened = run.mark()
    run.press_until("the travel button opened no sailing window", lambda: run.click(*t.location("TRAVEL")),
                    lambda: run.places(kind="window", ident="sailTWnd", since=opened), every=5.0)
    run.park()
    run.click_place_for(r"^Town: sailing out of town 2$", "the sail-out button did not leave the town", kind="button",
                        ident="sailOutTownBtn", since=opened)
    run.park()
    # The sea: the porthole's blue where the town's meadow was.
    run.wait_share("the sail-out did not leave the town's meadow", "sea", "92,155,70", (0, 24 * s, w, h - 84 * s), below=20)
    run.wait_share("the sail-out did not reach the sea", "sea", "74,101,134", (0, 24 * s, w, h - 84 * s), least=8)
    run.close()

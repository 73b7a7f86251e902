"""The town saves opened from the title screen's "Load game": town 2 with the ship in the
harbour and a member on the quay, while the ship in the yard is not drawn; then, through the File
menu's "Load game", the same town saved with F5, whose town section reads back the same; then the
same town in winter, where nobody stands on the quay.
    town_saves.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import sys

import e2elib
import town_save
from town import MEMBER, SHIP, YARD, Town

with e2elib.Run("town saves x%s" % sys.argv[1], hide=r"^\((SpriteManager|SoundManager)\)|^getRootWidget") as run:
    t = Town(run, e2elib.arguments(5))
    # In name order: town2, town2_winter.
    t.start(["town2", "town2_winter"])
    t.load(0, "title")
    if not run.lines(r"^### CREATE TOWN UI ###$"):
        run.fail("the town save did not open the town")
    t.wait_town("the ship, the member on the quay, and no ship in the yard did not show",
                [(SHIP, True), (MEMBER, True), (YARD, False)], "summer")
    # F5 saves the town; "Load game" of that save (first by name) gives back the same town.
    state, saved = town_save.section(t.save("quick", key=True))
    if state != 2:
        run.fail("the town was saved in state %d" % state)
    t.load(0, "window")
    t.wait_town("the quick save did not load back into the town", [(SHIP, True), (MEMBER, True), (YARD, False)],
                "reloaded")
    if town_save.section(t.save("again", key=True))[1] != saved:
        run.fail("the town section of the quick save read back differs from the one saved")
    # In name order: again, quick, town2, town2_winter.
    t.load(3, "window")
    t.wait_town("in winter the quay did not empty", [(SHIP, True), (MEMBER, False), (YARD, False)], "winter")
    run.close()

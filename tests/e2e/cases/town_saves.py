"""The town saves opened from the title screen's "Load game": town 2 with the ship in the
harbour and a member on the quay, while the ship in the yard is not drawn; then, through the File
menu's "Load game", the same town in winter, where nobody stands on the quay.
    town_saves.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import sys

import e2elib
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
    t.load(1, "window")
    t.wait_town("in winter the quay did not empty", [(SHIP, True), (MEMBER, False), (YARD, False)], "winter")
    run.close()

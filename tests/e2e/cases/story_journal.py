"""The journal of a game in town 2, from the title screen: "Load game" of the town save; the
town's givers hand the party the castaways' task when the book opens (View, Journal), which
lists it on its pages; Escape closes the book again.
    story_journal.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import sys

import e2elib
from town import MEMBER, SHIP, Town


with e2elib.Run("story journal x%s" % sys.argv[1], hide=r"^\((SpriteManager|SoundManager)\)|^getRootWidget") as run:
    t = Town(run, e2elib.arguments(5))
    t.start(["town2"])
    t.load(0, "title")
    t.wait_town("the town save did not open the town", [(SHIP, True), (MEMBER, True)], "town")
    t.journal("returnsafely")
    run.close()

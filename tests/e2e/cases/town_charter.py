"""The captain's charter from the title screen: "Load game" of the party in town 2, everyone
ashore and no vessel of its own; the tavern chat's third person, the captain, charters his ship
to the party; the travel button then opens the sailing window, whose list of towns takes the
chartered ship to town 1: the deck scene ("Travelling from 2 to 1"), Escape, and the arrival
there, town 1's picture in place of the deck.
    town_charter.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import sys

import e2elib
from town import Town

with e2elib.Run("town charter x%s" % sys.argv[1], hide=r"^\((SpriteManager|SoundManager)\)|^getRootWidget") as run:
    t = Town(run, e2elib.arguments(5))
    t.start(["town2_ashore"])
    t.load(0, "title")
    if not run.lines(r"^### CREATE TOWN UI ###$"):
        run.fail("the town save did not open the town")
    if not run.lines(r"^\tVessels: 0$"):
        run.fail("the save held a vessel of the party's own")

    # The captain: asked about his ship, he charters it; the first answer then leaves.
    t.conversation(2, r"dialogs/captain/main\.lua", 1, "captain")

    # The travel button: with the chartered ship the sailing window opens (no one aboard: no
    # sail-out button); its list's second row is town 1 (the first town 0, town 2 being here).
    opened = run.mark()
    run.press_until("the travel button opened no sailing window", lambda: run.click(*t.location("TRAVEL")),
                    lambda: run.places(kind="window", ident="sailTWnd", since=opened), every=5.0)
    run.park()
    sail = run.wait_place("no sailing window reported", kind="window", ident="sailTWnd", since=opened)
    rows = [p for p in run.rows_inside(sail, since=opened) if p[1] == 1]
    if not rows:
        run.fail("the sailing window at %s lists no second row" % (sail,))
    x, y, w, h = rows[-1][3]
    run.click_for(x + w // 2, y + h // 2, r"^Travelling from 2 to 1$",
                  "the sailing window's town 1 started no trip there")
    run.park(drawn=False)  # the deck shows no pointer
    t.ride(1, "town1")
    t.script_errors()
    run.close()

"""The journal of a game in town 2, from the title screen: "Load game" of the town save; the
town's givers hand the party the castaways' task when the book opens (View, Journal), which
lists it on its pages; Escape closes the book again.
    story_journal.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import sys

import e2elib
from town import MEMBER, SHIP, Town


def light_share(shot, rect):
    """The per cent of the rectangle's pixels in a light colour (the book's pages)."""
    counts = shot.colours(rect)
    total = sum(counts.values())
    light = sum(n for c, n in counts.items() if sum(c) >= 500)
    return 100 * light // total if total else 0


with e2elib.Run("story journal x%s" % sys.argv[1], hide=r"^\((SpriteManager|SoundManager)\)|^getRootWidget") as run:
    t = Town(run, e2elib.arguments(5))
    s, w, h = t.s, t.w, t.h
    t.start(["town2"])
    t.load(0, "title")
    t.wait_town("the town save did not open the town", [(SHIP, True), (MEMBER, True)], "town")

    # View is the third title along the menu bar; Journal its second row.
    found = {}

    def titles(shot):
        runs = found["runs"] = shot.text_runs(2 * s, 10 * s, right=w // 2, gap=4 * s)
        return len(runs) >= 3 or "runs of text %s along the bar" % runs
    run.wait_shot("the menu bar's View title was not found", titles, "bar", pause=0.2)
    view_x = sum(found["runs"][2]) // 2
    # The book's right page, in the middle of the screen.
    page = (w // 2 + 20 * s, h // 2 - 20 * s, 150 * s, 40 * s)
    opened = run.lines(r"Journal opened$")

    def book_open():
        if run.lines(r"Journal opened$") > opened:
            return True
        run.click(view_x, 6)
        run.click(view_x + 28 * s, 21 * s + 13 * s)
        run.park()
        return False
    run.wait("View, Journal did not open the journal", book_open, pause=5.0)
    run.wait_line(r"Journal lists returnsafely$", "the journal does not list the castaways' task")
    run.wait_shot("the book did not show", lambda shot: light_share(shot, page) >= 50 or
                  "%d%% light" % light_share(shot, page), "book")

    run.key("Escape")
    run.wait_line(r"Journal closed$", "Escape did not close the journal")
    run.wait_shot("the book did not go", lambda shot: light_share(shot, page) < 50 or
                  "%d%% light" % light_share(shot, page), "closed")
    run.close()

"""Stepping out of a container onto a neighbouring tile through the context menu.
camp: the camp save, the selected member in a campsite in the middle of the view: its row
"Leave the camp this way" on the tile to the west puts the member there.
ship: the ship save, the selected member aboard a ship three tiles off the west shore: a click
on the sea sails the ship to the shore, and the menu's "Disembark" on the land beside it walks
the member ashore.
    island_leave.py CASE SCALE GAME XCLOSE DATA SAVE"""
import sys

import e2elib
from island import Island, BLUE

case, scale = sys.argv.pop(1), int(sys.argv.pop(1))
with e2elib.Run("island leave %s %d" % (case, scale), hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, e2elib.arguments(4), scale=scale, follow="no")
    mx, my, tile = isl.mx, isl.my, isl.tile
    least = 50 * scale * scale
    isl.load()
    before = isl.wait_map()
    run.park()
    if case == "camp":
        # The menu of the tile west of the campsite: its header, then the way out.
        ax, ay = mx - tile, my
        isl.open_menu(ax, ay)
        isl.choose_row(1, 8)
        run.wait_change("the member did not step out of the campsite onto the tile west of it", before, "left",
                        isl.member_rect(ax, ay), least=least)
    else:
        # Two tiles east, the last sea tile before the shore: the ship sails there. It has
        # arrived when the tile it passed shows the sea again and the ship stands on the next.
        passed, shore = isl.tile_rect(1, 0), isl.tile_rect(2, 0)
        sea = before.share(BLUE, passed)
        run.click_for(mx + 2 * tile, my, r"Path consists of", "a click on the sea set no course")
        run.park()
        run.wait_shot("the ship did not reach the shore", lambda shot: (
            shot.share(BLUE, passed) >= sea - 10 and shot.differs(before, shore) >= least) or
            "%d%% sea on the tile passed (%d%% before), %d pixels changed on the next" % (
                shot.share(BLUE, passed), sea, shot.differs(before, shore)), "at_shore")
        # The land east of the ship: its menu's header, then "Disembark". A ship still finishing
        # its last step cannot be left; the row is chosen again until the member stands ashore.
        ax, ay = mx + 3 * tile, my
        shots = {}

        def ashore():
            isl.open_menu(ax, ay)
            isl.choose_row(1, 7)
            shots["last"] = run.grab("ashore")
            return shots["last"].differs(before, isl.member_rect(ax, ay)) >= least
        run.wait("the member did not walk ashore from the ship", ashore, pause=0.5)
    if run.lines(r"^Can NOT go there$"):
        run.fail("the step out was refused")
    run.close()

"""Stepping out of a container onto a neighbouring tile through the context menu.
camp: the camp save, the selected member in a campsite in the middle of the view: its row
"Leave the camp this way" on the tile to the west puts the member there.
ship: the ship save, the selected member aboard a ship three tiles off the west shore: a click
on the sea sails the ship to the shore, and the menu's "Disembark" on the land beside it walks
the member ashore.
    island_leave.py CASE SCALE GAME XCLOSE DATA SAVE"""
import sys

import e2elib
from island import Island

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
        leave = r"^Member [0-9]+ left the campsite for "
        left = run.lines(leave)
        isl.open_menu(ax, ay)
        isl.choose_row(1, 8)
        run.wait_more(leave, left, "the member did not leave the campsite")
        run.wait_change("the member did not step out of the campsite onto the tile west of it", before, "left",
                        isl.member_rect(ax, ay), least=least)
    else:
        isl.sail_ashore(before)
    if run.lines(r"^Can NOT go there$"):
        run.fail("the step out was refused")
    run.close()

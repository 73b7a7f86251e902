"""The village on the island's west side is out of the members' sight at first; a walk toward it
brings it into sight, and its discovery is announced once, also when the member walks away and
back. A member has three moves a turn, so the turn is ended after each walk.
    island_village.py GAME XCLOSE DATA SAVE"""
import e2elib
from island import Island, HIDE

FOUND = r"^Discovered a village at tile \(121, 128\)$"
with e2elib.Run("island village", hide=HIDE) as run:
    isl = Island(run, e2elib.arguments(4))
    s, mx, my, tile = isl.s, isl.mx, isl.my, isl.tile
    isl.load()
    isl.wait_map(green=10)
    # The lower half of the member's tile in the view's middle, below the marker that bobs over
    # the selected member: still once the member stands.
    feet = (mx - tile // 2, my - tile // 2, tile, tile // 2)

    def walk_to(x, y):
        """Walks the selected member to the tile centred at (X, Y), over as many turns as the
        walk needs (two at most here). The view follows the member, so it ends in the middle of
        the view again: the picture there changes while the view scrolls, then holds still."""
        run.park()
        before = run.grab("before_walk")
        run.click_for(x, y, r"Path consists of", "no path toward (%d, %d)" % (x, y))
        run.park()
        run.wait_change("the member did not set off toward (%d, %d)" % (x, y), before, "walked",
                        isl.member_rect(mx, my))
        run.wait_rest("the member did not stop walking toward (%d, %d)" % (x, y), "walked", feet)
        # Out of moves halfway, the member walks on in the next turn.
        isl.end_turn()
        run.wait_rest("the member did not stop walking toward (%d, %d)" % (x, y), "walked", feet)

    # The village at tile (121, 128), five tiles west and one south of the selected member.
    if run.lines(FOUND):
        run.fail("the village was announced before anyone came near it")
    # Next to it: tile (122, 128), four steps away; the walk goes around the tree at (122, 127).
    walk_to(mx - 4 * tile, my + tile)
    run.wait_line(FOUND, "the village did not come into sight on the walk")
    # Two tiles east and back beside it: it stays announced once. Each walk starts from the
    # middle of the view, where the member stands.
    walk_to(mx + 2 * tile, my)
    walk_to(mx - 2 * tile, my)
    if run.lines(FOUND) != 1:
        run.fail("the village was announced more than once")
    if run.lines(r"^Discovered a ") != 1:
        run.fail("another sight was announced")
    run.close()

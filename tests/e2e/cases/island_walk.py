"""The island around the members (sea, land and trees), a click on land three tiles south of the
selected member walks it there step by step along a found path, and a click on the sea is
refused: no path, no move. The view stays where it is ("viewfollow" off).
    island_walk.py GAME XCLOSE DATA SAVE"""
import e2elib
from island import Island, BLUE, GREEN

with e2elib.Run("island walk", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, e2elib.arguments(4), follow="no")
    mx, my, tile = isl.mx, isl.my, isl.tile
    isl.load()
    before = isl.wait_map(green=10)
    # Sea and land both fill a good share of the view.
    if before.share(BLUE, isl.map_rect) < 10:
        run.fail("too little sea in the view: %s" % before.describe(isl.map_rect))
    if not run.lines(r"^loadPiece \(1, 1\)$"):
        run.fail("the sectors of the view were not loaded")

    # Three tiles south: a free tile of the clearing around the landing.
    tx, ty = mx, my + 3 * tile
    run.click_for(tx, ty, r"Path consists of", "a click on land three tiles south started no walk")
    if not run.lines(r"^\tPath consists of 3 nodes$"):
        run.fail("not a three-step path: %s" % run.last_line(r"\tPath consists of"))
    run.park()
    # On the way: the member has left its tile and not yet reached the target.
    # The member leaves its tile and arrives at the target. (That it walks the path step by
    # step is the path's three nodes: a screenshot on a busy machine may come too late to
    # catch it between.)
    run.wait_change("the member did not leave its tile", before, "during", isl.member_rect(mx, my))
    target = isl.member_rect(tx, ty)
    run.wait_change("the member did not arrive", before, "after", target)
    # Standing: two screenshots in a row agree about the lower half of the target tile, below
    # the marker that bobs over the selected member.
    run.wait_rest("the member did not come to rest", "after", (tx - tile // 2, ty - tile // 2, tile, tile // 2))

    # The sea seven tiles west of the member: refused, no path is searched, so nobody moves.
    # The game reads events in order and searches a path as it reads the click, so a right
    # click after it (a second left click at once would be a double click) proves the sea's
    # was read: once its menu is asked for, no new path may have come.
    paths = run.lines(r"Path consists of")
    asked = run.lines(r"^populateContextSensitiveActionMenu$")
    run.click(mx - 7 * tile, my)
    run.click(mx + 2 * tile, my, 3)
    run.wait_more(r"^populateContextSensitiveActionMenu$", asked, "the right click after the sea's was not read")
    if run.lines(r"Path consists of") != paths:
        run.fail("a click on the sea started a move")
    run.park()
    run.close()

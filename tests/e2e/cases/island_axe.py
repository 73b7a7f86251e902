"""The axe save (the selected member with an axe in hand beside a standing tree east of him,
two turns of work left in it): the action bar lists a free member's six actions; the tree's
menu offers to cut it down, and the bar then offers only to stop; the member walks onto the
tree's tile and works; ended turns fell it and its picture goes from its tile (the view does
not follow the member, so the tile stays in place), and the bar holds the six actions again.
    island_axe.py SCALE GAME XCLOSE DATA SAVE"""
import e2elib
from island import Island

scale, *rest = e2elib.arguments(5)
s = int(scale)
with e2elib.Run("island axe" if s == 2 else "island axe_scale1", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, rest, scale=s, follow="no")
    tile, mx, my = isl.tile, isl.mx, isl.my
    isl.load()
    isl.wait_map(green=10)

    # The side panel's action bar: rows 9 units high from 124 units below the panel's top, read
    # right of the panel's tab buttons. A row holding a label shows more than the panel's own
    # colour.
    panel_x, panel_y = isl.w - 96 * s, 30 * s

    def bar_row(k):
        return (panel_x + 4 * s, panel_y + (124 + 9 * k) * s, 89 * s, 9 * s)

    def bar_rows(count):
        """A test that the bar shows COUNT labelled rows, the next one empty."""
        def test(shot):
            filled = [len(shot.colours(bar_row(k))) >= 2 for k in range(count + 1)]
            return filled == [True] * count + [False] or "rows with a label: %s" % filled
        return test

    # Free on land: move, make camp, craft, rest, place flag, attack.
    run.wait_shot("the free member's action bar does not hold six rows", bar_rows(6), "bar_free")

    # The tree's menu: the header, the tree's title and "Cut down" (the tool row, entry 16).
    tree_x, tree_y = mx + tile, my
    isl.open_menu(tree_x, tree_y)
    if isl.menu_rows < 3:
        run.fail("the standing tree's menu holds %d rows, no row to cut it down" % isl.menu_rows)
    isl.choose_row(isl.menu_rows - 1, 16)
    standing = run.grab("standing")
    # At work, the bar offers only to stop.
    run.wait_shot("the working member's action bar does not hold its one stop row", bar_rows(1), "bar_working")

    # Each ended turn is one turn of work once the member stands on the tree's tile; the walk
    # there may take the first. The tree falls within a few turns.
    for turn in range(6):
        isl.end_turn()
        if run.lines(r"^Tree felled at "):
            break
    else:
        run.fail("the tree was not felled after six turns")
    if run.lines(r"^NO ACCESSIBLE PATH TO USE TOOL!$"):
        run.fail("the member found no way onto the tree")

    # The view stays where it was: the tree's tile, east of the middle, no longer shows the
    # standing tree's picture.
    run.park()
    tree_tile = (tree_x - tile // 2, tree_y - tile, tile, 2 * tile)
    run.wait_change("the felled tree still shows on its tile", standing, "felled", tree_tile, least=20 * s * s)
    # Free again once the tree is down.
    run.wait_shot("the action bar did not return to the free member's six rows", bar_rows(6), "bar_after")
    run.close()

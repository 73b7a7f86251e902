"""The axe save (the selected member with an axe in hand beside a standing tree east of him,
two turns of work left in it): the tree's menu offers to cut it down; the member walks onto the
tree's tile and works; ended turns fell it and its picture goes from its tile (the view does
not follow the member, so the tile stays in place).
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

    # The tree's menu: the header, the tree's title and "Cut down" (the tool row, entry 16).
    tree_x, tree_y = mx + tile, my
    isl.open_menu(tree_x, tree_y)
    if isl.menu_rows < 3:
        run.fail("the standing tree's menu holds %d rows, no row to cut it down" % isl.menu_rows)
    isl.choose_row(isl.menu_rows - 1, 16)
    standing = run.grab("standing")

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
    run.close()

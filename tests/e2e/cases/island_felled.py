"""The fish save's felled tree, east of the member: its tile is passable, so the member walks
onto it by keypad 6, by a left click on it and by its menu's "Walk here" (stepping back west
between them), each told by the game's arrival line; standing there, the tree's inspection
window gives its wood through the take button and the pick-up window.
    island_felled.py SCALE GAME XCLOSE DATA SAVE"""
import re
import sys

import e2elib
from island import Island

# The arrival line of a plain walk or step, with its tile.
ARRIVED = r"^Member arrived at \((\d+), (\d+)\): arrival 0, target -1$"

scale = int(sys.argv.pop(1))
with e2elib.Run("island felled %d" % scale, hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, e2elib.arguments(4), scale=scale, follow="no")
    mx, my, tile = isl.mx, isl.my, isl.tile
    isl.load()
    isl.wait_map(green=10)
    run.park()

    def arrived(what, before):
        """Waits for the next arrival line and returns its tile."""
        run.wait_more(ARRIVED, before, what)
        return tuple(int(v) for v in re.findall(ARRIVED, run.output(), re.M)[-1])

    def step(key, what):
        before = run.lines(ARRIVED)
        isl.key_until(key, ARRIVED, "%s: %s" % (key, what))
        return arrived(what, before)

    # Keypad 6 onto the felled tree; keypad 4 back: the two tiles by the game's own lines.
    tree = step("KP_6", "keypad 6 did not bring the member onto the felled tree")
    home = step("KP_4", "keypad 4 did not bring the member back west")
    if tree != (home[0] + 1, home[1]):
        run.fail("keypad 6 led to %s, not to the tile east of %s" % (tree, home))
    # A new turn: the steps may have spent the moves.
    isl.end_turn()

    # A left click on the tree walks there (the move action is the selected one).
    before = run.lines(ARRIVED)
    run.click_for(mx + tile, my, r"Path consists of [1-9]", "a click on the felled tree ordered no walk")
    run.park()
    if arrived("the click did not bring the member onto the felled tree", before) != tree:
        run.fail("the click led elsewhere than onto the felled tree")
    step("KP_4", "keypad 4 did not bring the member back west again")
    isl.end_turn()

    # The tree's menu: the header, "Walk here", the tree's title.
    isl.open_menu(mx + tile, my)
    rows = [p[4] for p in run.places(kind="row", owner=run.named_id("GuiId.CONTEXT_MENU"))][-isl.menu_rows:]
    print("menu: %s" % rows)
    if isl.menu_rows != 3:
        run.fail("the felled tree's menu holds %d rows, not the header, Walk here and its title" % isl.menu_rows)
    before = run.lines(ARRIVED)
    isl.choose_row(1, 1)
    if arrived("Walk here did not bring the member onto the felled tree", before) != tree:
        run.fail("Walk here led elsewhere than onto the felled tree")

    # On its tile: the title row opens the inspection window, whose take button opens the
    # pick-up window for the wood, whose take button takes it.
    isl.open_menu(mx + tile, my)
    isl.choose_row(isl.menu_rows - 1, 9)
    mark = run.mark()
    run.click_place("the inspection window showed no take button", kind="button", ident="addInvBtn")
    run.park()
    run.click_place("no pick-up window with its take button", kind="button", ident=run.named_id("GuiId.PICKUP_TAKE"),
                    since=mark)
    run.park()
    run.wait_line(r"^Pick-up: [0-9.]+ of resource 35 taken", "the wood of the felled tree was not taken")
    run.close()

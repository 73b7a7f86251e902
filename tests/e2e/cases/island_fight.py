"""The bear save, a fight: the bear's menu row "Attack" sends the member onto the bear's tile,
where it strikes; the bear strikes back and the member's combat turn comes. The side panel's
Attack row, clicked where the game says it stands, strikes the bear again. Mid-fight, the menu
of the member's first tile offers "Walk here", which walks the member back there.
    island_fight.py SCALE GAME XCLOSE DATA SAVE"""
import re

from island import loaded_at_scale

STRIKE = r"^Object (\d+) strikes object (\d+): "
ARRIVED = r"^Member arrived at \((\d+), (\d+)\): arrival (\d+), target -?\d+$"

with loaded_at_scale("island fight", follow="no") as (run, isl):
    s, tile = isl.s, isl.tile
    # The bear stands one tile west and one south of the member.
    bx, by = isl.mx - tile, isl.my + tile
    isl.open_menu(bx, by)
    isl.choose_row(isl.menu_rows - 1, 12)
    run.wait_line(STRIKE, "the menu's Attack made no strike")
    member, bear = re.findall(STRIKE, run.output(), re.M)[0]
    at = [int(v) for v in re.findall(ARRIVED, run.output(), re.M)[-1]]
    if at[2] != 6:
        run.fail("the member's walk to the bear ended without the attack: arrival %d" % at[2])
    first = (at[0] + 1, at[1] - 1)
    bears = r"^Object %s strikes object %s: " % (bear, member)
    mine = r"^Object %s strikes object %s: " % (member, bear)
    run.wait_line(bears, "the bear did not strike back")

    # The member's turn: the side panel's Attack row strikes the bear.
    struck = run.lines(mine)
    row = [p for p in run.places(kind="row", owner=run.named_id("GuiId.ACTION_BAR")) if p[4] == "Attack"]
    if not row:
        run.fail("the side panel shows no Attack row")
    x, y, w, h = row[-1][3]
    run.click_for(x + w // 2, y + h // 2, mine, "the side panel's Attack row did not strike the bear")
    if run.lines(mine) != struck + 1:
        run.fail("the Attack row struck %d times" % (run.lines(mine) - struck))
    run.park()

    # Mid-fight, "Walk here" on the member's first tile walks it back there.
    walked = run.lines(ARRIVED)
    isl.open_menu(isl.mx, isl.my)
    isl.choose_row(1, 1)
    run.wait_more(ARRIVED, walked, "Walk here did not walk the member mid-fight")
    back = [int(v) for v in re.findall(ARRIVED, run.output(), re.M)[-1]]
    if (back[0], back[1]) != first:
        run.fail("Walk here led to (%d, %d), not to the member's first tile %s" % (back[0], back[1], first))

"""The dying save: the selected member at the end of its strength beside the bear. "Attack" on
the bear: the bear's blow kills the member, the selection passes to the living member, whose
side panel shows instead of a gravestone, and "Move to" walks the living member, not the dead
one.
    player_dying.py SCALE GAME XCLOSE DATA SAVE"""
from island import loaded_at_scale

with loaded_at_scale("player dying", follow="no") as (run, isl):
    s = isl.s
    mx, my, tile = isl.mx, isl.my, isl.tile

    # The side panel: the member's name, portrait and profession at its top, the action bar's
    # rows further down.
    panel_x, panel_y = isl.w - 96 * s, 30 * s
    name_rect = (panel_x + 4 * s, panel_y + 2 * s, 88 * s, 80 * s)
    actions_rect = (panel_x + 2 * s, panel_y + 124 * s, 91 * s, 9 * s)
    alive = run.grab("alive")
    # "Attack", the last row of the bear's tile: the member walks onto it and strikes, and the
    # bear's blow kills it.
    isl.open_menu(mx - tile, my + tile)
    isl.choose_row(isl.menu_rows - 1, 12)
    run.wait_line(r"^Member [0-9]* died$", "the bear's blow did not kill the member")
    # The selection passes to the living member: its name in the side panel, its actions listed.
    run.wait_change("the side panel still shows the dead member", alive, "dead", name_rect)
    run.wait_shot("the living member's action bar lists nothing",
                  lambda shot: len(shot.colours(actions_rect)) >= 2 or shot.describe(actions_rect), "actions")

    # "Walk here" on the tile south of the living member (two tiles east of the dead one) walks
    # the living member there.
    ox, oy = mx + 2 * tile, my + tile
    before_walk = run.grab("before_walk")
    isl.open_menu(ox, oy)
    isl.choose_row(1, 1)
    run.wait_change("the living member did not walk", before_walk, "walked", isl.member_rect(ox, oy))

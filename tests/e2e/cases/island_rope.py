"""The rope save (the selected member with a rope selected in its pack, a pit of lower land four
tiles east of it, trees beside the pit's west side): U takes the rope in hand, a click on the
pit walks the member to the tile beside it, where the rope is let down: the rope leaves the
pack and is drawn from the member's tile down into the pit, its far stake at the pit's bottom
in the palette's darkest colour.
    island_rope.py SCALE GAME XCLOSE DATA SAVE"""
from island import loaded_at_scale, DARK

# The pit, from the member's first tile; the member stops on the tile before it.
PIT = 4

with loaded_at_scale("island rope", follow="no") as (run, isl):
    s, tile, mx, my = isl.s, isl.tile, isl.mx, isl.my
    run.wait_settled_view("the loaded view never came to rest", "settled", isl.map_rect)
    before = run.grab("before")
    isl.key_until("u", r"^Tool in hand: item type 8$", "U did not take the rope in hand")
    # A click the game drops while busy is made again; the walk's path search answers it.
    run.click_for(mx + PIT * tile, my, r"^pathLen = ", "the click on the pit set no walk")
    run.park()
    run.wait_line(r"^Member \d+ lowered a rope from ", "the rope was not lowered")
    lowered = run.last_line(r"^Member \d+ lowered a rope from ")
    if not lowered.endswith("from (129, 129) to (130, 129)"):
        run.fail("the rope went down elsewhere: [%s]" % lowered)
    # The rope, drawn from where the member stands (the centre of the tile before the pit):
    # its view toward the right, 13 x 18 units at (13, 7) from that centre; the part over the
    # pit is clear of the member's own picture, and the far stake (3 x 2 units, at 10-12, 16-17
    # of the view) is in the darkest colour.
    cx, cy = mx + (PIT - 1) * tile, my
    over_pit = (cx + 17 * s, cy + 7 * s, 9 * s, 18 * s)
    stake = (cx + 23 * s, cy + 23 * s, 3 * s, 2 * s)
    run.wait_change("no rope is drawn over the pit", before, "rope", over_pit, least=8 * s * s)
    run.wait_count("the rope's far stake is not drawn at the pit's bottom", "stake", DARK, stake, least=4 * s * s)
    run.close()

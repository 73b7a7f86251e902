"""The frost save (winter; the selected member, of strength 4 without the climbing skill and with
an empty flask, on the west shore; the ice broken open two tiles west, a cliff east, the party's
ship in the ice three tiles west): the context menu's rows act. "Climb up" on the cliff is
refused with a message and the member stays; "Fill up flask" on the broken ice walks the member
onto that tile itself; "Go aboard" on the ship boards it (the action bar lists what a member
aboard may do); "Disembark" beside the ship puts the member back on the ice (the bar lists the
free member's six actions again); in the next turn "Set up camp here" on the ice makes a
campsite there with the member inside (the bar lists a campsite's three actions).
    island_frost.py SCALE GAME XCLOSE DATA SAVE"""
import e2elib
from island import Island

# The winter palette's light colour (the menus' and messages').
WINTER_LIGHT = "206,207,203"
# The broken ice's tile, two tiles west of the member's first and one south.
HOLE = (120, 127)

scale, *rest = e2elib.arguments(5)
s = int(scale)
with e2elib.Run("island frost scale %d" % s, hide=r"^\((SpriteManager|SoundManager)\)") as run:
    # The view stays where it was loaded: every tile below keeps its place on the screen.
    isl = Island(run, rest, scale=s, follow="no")
    w, h, mx, my, tile = isl.w, isl.h, isl.mx, isl.my, isl.tile
    isl.load(light=WINTER_LIGHT)
    least = 50 * s * s
    # The pointer rests over the side panel's portrait, clear of the action bar's rows.
    run.parking = (w - 40, 100)

    def at(dx, dy):
        """The middle of the tile DX, DY tiles from the member's first tile."""
        return mx + dx * tile, my + dy * tile

    # The side panel's action bar: rows 9 units high from 124 units below the panel's top; a
    # row holding a label shows more than the panel's own colour.
    panel_x, panel_y = w - 96 * s, 30 * s

    def bar_row(k):
        return (panel_x + 4 * s, panel_y + (124 + 9 * k) * s, 89 * s, 9 * s)

    def bar_rows(count):
        def test(shot):
            filled = [len(shot.colours(bar_row(k))) >= 2 for k in range(count + 1)]
            return filled == [True] * count + [False] or "rows with a label: %s" % filled
        return test
    run.wait_shot("the free member's action bar does not hold six rows", bar_rows(6), "bar_free")
    run.wait_settled_view("the loaded view never came to rest", "settled", isl.map_rect)

    # --- Climbing: the cliff east is one level up, and strength 4 is not enough.
    walks = run.lines(r"^pathLen = ")
    quiet = run.grab("no_message")
    asked = run.mark()
    isl.open_menu(*at(1, 0))
    isl.choose_row(1, 13)
    box = isl.wait_info("no message refused the climb", asked)
    run.wait_shot("the message refusing the climb did not show",
                  lambda shot: shot.differs(quiet, box) >= box[2] * box[3] // 3 or
                  "%d pixels changed where the message stands" % shot.differs(quiet, box), "refused")
    if run.lines(r"^pathLen = ") != walks or run.lines(r"^Member arrived"):
        run.fail("the member set off toward the cliff it may not climb")
    isl.dismiss_info(asked)
    run.wait_shot("Okay did not close the message", lambda shot: shot.differs(quiet, box) <= box[2] * box[3] // 50 or
                  "%d pixels still changed where the message was" % shot.differs(quiet, box), "message_gone")

    # --- Filling the flask at the broken ice walks onto that tile itself.
    hx, hy = at(-2, 1)
    before = run.grab("before_flask")
    walked = run.lines(r"^pathLen = [1-9]")
    isl.open_menu(hx, hy)
    isl.choose_row(3, 10)
    run.wait_more(r"^pathLen = [1-9]", walked, "Fill up flask set no walk")
    run.wait_line(r"^Member arrived at \(%d, %d\): arrival 4," % HOLE, "the member did not fill the flask on the broken ice")
    run.wait_shot("the member does not stand on the broken ice", lambda shot: (
        shot.differs(before, isl.member_rect(hx, hy)) >= least) or
        "%d pixels changed on the broken ice" % shot.differs(before, isl.member_rect(hx, hy)), "on_ice")

    # --- Boarding the ship three tiles west of the first tile.
    ashore = run.grab("before_boarding")
    isl.open_menu(*at(-3, 0))
    isl.choose_row(4, 5)
    run.wait_line(r"^Member arrived at .*: arrival 1,", "the member did not reach the ship")
    # Aboard: sail, rest, disembark, the ship's details.
    run.wait_shot("the member did not board: the bar does not list four actions aboard", bar_rows(4), "aboard")
    # Aboard, the member sees one tile farther: the ground three tiles north of the ship, dark
    # while the member stood beside it, is lit. The menu below is asked for once it is, or the
    # light coming on around the pointer would be taken for the menu's window.
    far_rect = isl.tile_rect(-3, -3)
    run.wait_shot("the ship's wider sight did not light the ground three tiles north of it",
                  lambda shot: shot.differs(ashore, far_rect) >= least or
                  "%d pixels changed there" % shot.differs(ashore, far_rect), "ship_sight")

    # --- Disembarking onto the ice north of the ship.
    isl.open_menu(*at(-3, -1))
    isl.choose_row(1, 7)
    run.wait_shot("the member did not step off the ship: the bar does not list a free member's six actions",
                  bar_rows(6), "ashore")

    # --- Setting up camp on the ice beside it, with the moves of a new turn.
    isl.end_turn()
    isl.open_menu(*at(-2, -1))
    isl.choose_row(2, 15)
    run.wait_line(r"^Member arrived at .*: arrival 3, target -1$", "the member did not reach the tile of its camp")
    run.wait_shot("no campsite holds the member: the bar does not list a campsite's three actions",
                  bar_rows(3), "camp")
    run.close()

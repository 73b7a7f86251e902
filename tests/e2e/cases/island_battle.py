"""The bear save (a bear diagonally beside the selected member) with the music on: the member's
actions are listed in the side panel; a right click on the free tile south of the member opens
the context menu above the pointer and its first row, "Move to", walks the member there; a
right click on the bear's tile and its last row, "Attack", starts the battle music; the bear
strikes back (the member's health bar shrinks), damage texts float over the fighters, and the
member attacks again after each blow until one of them dies and the music stops.
    island_battle.py GAME XCLOSE DATA SAVE"""
import threading

import e2elib
from island import Island, CREAM

STARTS = r"^\(SoundManager\) music battle\.ogg plays$"
STOPS = r"^\(SoundManager\) music battle\.ogg stops$"
BLOW = r"^Level up skill "
with e2elib.Run("island battle", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    # The view stays where it is, so the member's and the bear's tiles keep their places.
    isl = Island(run, e2elib.arguments(4), follow="no", music="yes")
    s, w, h, mx, my, tile = isl.s, isl.w, isl.h, isl.mx, isl.my, isl.tile
    isl.load()
    isl.wait_map(green=10)
    fx, fy = mx, my + tile
    bx, by = mx - tile, my + tile
    # The side panel, where the game tells it: the list of the member's actions lists some,
    # and the health bar's fill, a unit inside the bar and two high, is watched along its top
    # row. The bars are drawn in the light colour, the one that stands out most from the
    # panel's dark fill.
    run.wait_place("the action bar lists nothing", kind="row", owner=run.named_id("GuiId.ACTION_BAR"))
    hx, hy, hw, _ = run.wait_place("the game tells no health bar", kind="bar", ident=run.named_id("GuiId.HEALTH_BAR"))
    health_row = (hx + s, hy + s, hw - 2 * s, 1)

    def open_pinned_menu(x, y):
        """The menu is pinned by its bottom centre at the pointer: centred on it, just above it,
        with room for a row under its header."""
        mx_, my_, mw, mh = isl.open_menu(x, y)
        centre, bottom = mx_ + mw // 2, my_ + mh
        if not (abs(centre - x) <= 8 * s and -16 * s <= bottom - y <= 4 * s):
            run.fail("the menu %s is not pinned above the pointer at (%d, %d)" % (isl.menu, x, y))
        if isl.menu_rows < 2:
            run.fail("the menu %s has no room for a row under its header" % (isl.menu,))

    # "Move to", the first row under the header, walks the member one tile south.
    before = run.grab("before")
    open_pinned_menu(fx, fy)
    isl.choose_row(1, 1)
    run.wait_change("the member did not leave its tile", before, "left", isl.member_rect(mx, my))
    run.wait_change("the member did not walk to the tile south of it", before, "walked", isl.member_rect(fx, fy))
    run.wait_rest("the member did not come to rest south of its tile", "walked", isl.member_rect(fx, fy))

    # The air above the bear, where the damage texts rise in the light colour: a narrow column
    # over its head. The fight is watched from before the attack until the music stops.
    above = (bx - 4 * s, by - 65 * s, 8 * s, 33 * s)
    fight = {}

    def watch_fight():
        try:
            fight["rows"] = run.watch("the fight did not end", [(CREAM, above), (CREAM, health_row)],
                                      lambda rows: run.lines(STOPS) > 0, name="fight", limit=600)
        except e2elib.Failed as failed:
            fight["failed"] = failed
    watcher = threading.Thread(target=watch_fight, daemon=True)
    watcher.start()
    run.wait("the fight's watcher's first screenshot", lambda: run.read("fight.txt").strip())
    calm, hp_before = (int(v) for v in run.read("fight.txt").split("\n")[0].split())
    if hp_before <= 0:
        run.fail("the member's health bar is empty before the fight")

    # "Attack", the last row of the bear's tile, starts the battle music; the member strikes
    # (and gains in its fighting skill) after each order until one side is dead; the bear
    # strikes back on its own. Twelve blows at most, however long each takes.
    music_on = run.lines(STARTS)
    blows = music_blows = run.lines(BLOW)
    open_pinned_menu(bx, by)
    isl.choose_row(isl.menu_rows - 1, 12)
    run.wait_more(STARTS, music_on, "the battle music did not start")
    # An order given while the member waits for its turn in combat ("waiting turn...") is
    # not carried out: the member is ordered again, as a player would click again.
    waits = run.lines(r"^waiting turn\.\.\.$")
    for _ in range(40):
        run.wait("a blow, the end of the fight or the member waiting for its turn",
                 lambda: run.lines(STOPS) or run.lines(BLOW) > blows or run.lines(r"^waiting turn\.\.\.$") > waits)
        if run.lines(STOPS) or run.lines(BLOW) - music_blows >= 12:
            break
        blows, waits = run.lines(BLOW), run.lines(r"^waiting turn\.\.\.$")
        # A blow may shake the view: the menu is looked for once the view holds still.
        run.wait_settled_view("the view never came to rest after a blow", "calm", (0, 16 * s, isl.view_w, h - 32 * s))
        open_pinned_menu(bx, by)
        # The bear's own blow may end the fight (and close the menu) before the row is clicked.
        if run.lines(STOPS) or not isl.choose_row(isl.menu_rows - 1, 12, ends=STOPS):
            break
    run.wait_line(STOPS, "the fight did not end: the battle music still plays after %d blows"
                  % (run.lines(BLOW) - music_blows))
    watcher.join()
    if "failed" in fight:
        raise fight["failed"]
    rows = fight["rows"]
    # A damage text is a few dozen light pixels in the air; the menu, when a screenshot caught
    # it still open, thousands.
    if not any(6 * s <= r[0] - calm < 100 * s for r in rows):
        run.fail("no damage text floated over the fighters")
    if min(r[1] for r in rows) >= hp_before:
        run.fail("the bear never struck back: the health bar stayed at %d pixels" % hp_before)
    run.close()

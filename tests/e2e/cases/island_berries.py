"""The pack save again: the bush's inspection window, opened from beside it, answers its take
button with a message only; the menu's "Move to" walks the member onto the bush, where the
window's take button opens the pick-up window and Take takes all the berries. Their experience
lifts the member to level 2: the level under the view changes and the level-up window opens;
Done with the points left brings a message and changes nothing, "+" twice on strength gives
them, and Done closes the window with strength raised in the side panel's stats tab.
    island_berries.py SCALE GAME XCLOSE DATA SAVE"""
import e2elib
from island import Island, CREAM

scale, *rest = e2elib.arguments(5)
s = int(scale)
with e2elib.Run("island berries" if s == 2 else "island berries_scale1",
                hide=r"^\((SpriteManager|SoundManager)\)") as run:
    # The view stays put: the member walks onto the bush beside it, and the bush's windows are
    # found at computed places.
    isl = Island(run, rest, scale=s, follow="no")
    w, h, mx, my, tile, view_w = isl.w, isl.h, isl.mx, isl.my, isl.tile, isl.view_w
    isl.load()
    isl.wait_map(green=10)

    # The side panel's stats tab (the second of the three sticking out left of the panel)
    # lists the attributes, strength first, its value right-aligned at the panel's edge.
    panel_x, panel_y = w - 96 * s, 30 * s
    strength = (panel_x + 71 * s, panel_y + 124 * s, 20 * s, 9 * s)
    actions_tab = run.grab("actions_tab")
    run.click(panel_x - 4 * s, panel_y + 136 * s + 7 * s)
    run.wait_change("the stats tab shows no strength", actions_tab, "stats_tab", strength, least=4 * s * s)
    run.park()
    stats_before = run.grab("stats_before")
    # Under the view: the member's moves left in the middle, above the experience row, and the
    # experience bar's holder, centred, with the level right-aligned in its text 188 units in.
    moves_text = (view_w // 2 - 36 * s, h - 28 * s, 72 * s, 12 * s)
    xp_x = (w - 392 * s + 2) // 2
    level_text = (xp_x + 188 * s, h - 18 * s, 100 * s, 10 * s)

    # The bush one tile south-east of the member, and its inspection window (208 x 68
    # unscaled) pinned by its bottom centre 16 units above the bush's middle; the take button
    # at (168, 36) of it, 32 x 15.
    bush_x, bush_y = mx + tile, my + tile
    pw, ph = 208 * s, 68 * s
    px, py = bush_x - pw // 2, bush_y - 16 * s - ph
    inspection = (px, py, pw, ph)
    take_x, take_y = px + 184 * s, py + 43 * s
    # The resource pick-up window (180 x 116 unscaled) in the view's middle third; the band of
    # it below the inspection window; its Take button right of the middle on its foot.
    rw, rh = 180 * s, 116 * s
    rx, ry = isl.centred(rw, rh)
    below = (rx, py + ph + 4 * s, rw, ry + rh - py - ph - 4 * s)

    def open_bush_inspection(row):
        """The bush's title row, ROW of the bush's menu, opens its inspection window."""
        run.park()
        isl.open_menu(bush_x, bush_y)
        isl.choose_row(row, 9)
        run.wait_share("the bush's title row opened no inspection window over the bush", "inspect_wnd", CREAM,
                       inspection, least=40)

    # From beside the bush the menu offers "Move to" under its header, then the bush; the
    # inspection window's take button only tells the member to stand on the bush first: a
    # message, and no pick-up window.
    open_bush_inspection(2)
    if isl.menu_rows < 3:
        run.fail("the bush's menu %s has no room for Move to and the bush" % (isl.menu,))
    taken = run.mark()
    run.click_place("the inspection window has no take button", kind="button", ident="addInvBtn")
    isl.wait_info("the take button beside the bush showed no message", taken)
    if run.places(kind="window", ident="rpickupWnd", since=taken):
        run.fail("the take button beside the bush opened a pick-up window")
    run.park()
    isl.dismiss_info(taken)
    # A right click on the map away from the window unpins it.
    run.click(view_w // 8, h // 2, 3)
    run.wait_share("a right click did not close the inspection window", "unpinned", CREAM, inspection, below=40)
    run.park()

    # "Move to" walks the member onto the bush's tile in one diagonal step: its sprite comes
    # there, and the moves left drop from 3 to 2 as the step ends.
    before_walk = run.grab("before_walk")
    isl.open_menu(bush_x, bush_y)
    isl.choose_row(1, 1)
    run.wait_change("the member did not walk onto the bush", before_walk, "walked", isl.member_rect(bush_x, bush_y),
                    least=20 * s * s)
    run.wait_change("the member's step onto the bush never ended", before_walk, "step_done", moves_text,
                    least=4 * s * s)

    # On the bush the menu names the bush under its header; the take button opens the pick-up
    # window.
    open_bush_inspection(1)
    run.click(take_x, take_y)
    run.wait_share("the take button on the bush opened no pick-up window", "pickup", CREAM, below, least=40)
    run.park()

    # Take: the berries' experience lifts the member past 100: the level shown under the view
    # rises, and the level-up window (220 x 200 unscaled) opens in the view's middle third,
    # over where the pick-up window stood and below it.
    lw, lh = 220 * s, 200 * s
    lx, ly = isl.centred(lw, lh)
    lower_band = (lx, ry + rh + 4 * s, lw, ly + lh - ry - rh - 4 * s)
    no_levelup = run.grab("no_levelup")
    run.click(rx + rw // 2 + 3 * s + 75 * s // 2, ry + rh - 13 * s + 9 * s)
    run.wait_change("taking the berries raised no level", no_levelup, "level_two", level_text, least=4 * s * s)
    run.park()
    run.wait_share("no level-up window", "levelup", CREAM, lower_band, least=40)
    # The pick-up window offered the whole yield: the emptied bush's inspection window closes
    # (its right end stands out beside the level-up window).
    run.wait_share("the emptied bush's inspection window stayed open", "emptied", CREAM,
                   (lx + lw + 4 * s, py, px + pw - lx - lw - 4 * s, ph), below=40)
    still = run.wait_rest("the level-up window never came to rest", "levelup_still", (lx, ly, lw, lh))

    # Done with the two points still to give: a message, and the window stays as it was.
    done_x, done_y = lx + lw // 2, ly + lh - 13 * s + 9 * s
    above_done = (lx, ly, lw, lh - 20 * s)
    refused = run.mark()
    run.click(done_x, done_y)
    isl.wait_info("Done with points left showed no message", refused)
    run.park()
    if run.grab("refused").differs(still, above_done) >= 4 * s * s:
        run.fail("Done with points left changed the level-up window")
    isl.dismiss_info(refused)

    # "+" on strength twice: the points left and strength's addition change each time.
    avail = (lx + 140 * s, ly + 62 * s, 68 * s, 12 * s)
    added = (lx + 122 * s, ly + 83 * s, 32 * s, 12 * s)
    for n in (1, 2):
        before = run.grab("before_inc%d" % n)
        run.click(lx + 196 * s, ly + 89 * s)
        run.wait_change('"+" %d did not change the points left' % n, before, "inc%d" % n, avail, least=4 * s * s)
        run.wait_change('"+" %d did not change strength\'s addition' % n, before, "inc%d" % n, added,
                        least=4 * s * s)
        run.park()

    # Done with every point given: the window closes, and the stats tab shows strength raised.
    run.click(done_x, done_y)
    run.wait_share("Done with every point given did not close the level-up window", "applied", CREAM, lower_band,
                   below=40)
    run.park()
    run.wait_change("the stats tab does not show strength raised", stats_before, "stats_after", strength,
                    least=4 * s * s)
    run.close()

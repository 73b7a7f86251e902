"""The objects save: the selected member, thirsty and hungry, in a burning campsite stocked with a
tent, a knife, berries, water and wood, and the party's ship with cargo nearby, in a shower.
The calendar shows and the action line stays empty (nothing is selected in a campsite); the
campsite's title row in the context menu opens its view (the fire flickering, its smoke
rising, the storage's grid); a click on an item names it and its amount; the tent's popup offers another action than the knife's, whose "Pick up" moves
it into the pack; the end of the turn brings the drink and eat notifications, the next turn on
the calendar, the berries eaten up and less water; Escape returns to the map; the ship's title
row opens its deck, with rain on the water.
    island_objects.py GAME XCLOSE DATA SAVE"""
import e2elib
from island import Island, CREAM, BLUE, DARK

with e2elib.Run("island objects", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, e2elib.arguments(4))
    s, w, h, mx, my, tile, view_w = isl.s, isl.w, isl.h, isl.mx, isl.my, isl.tile, isl.view_w
    rows = isl.rows
    isl.load()
    isl.wait_map()

    # The HUD's texts: the calendar in the season header over the side panel and the action
    # line at the foot of the map above the experience row, both in the light colour on dark (a
    # thunder flash may catch one screenshot: waited for).
    calendar = (w - 96 * s, 19 * s, 95 * s, 8 * s)
    run.wait_count("no calendar", "calendar", CREAM, calendar, least=50 * s * s)
    # A member in a campsite has no action selected: its action line stays empty.
    run.wait_count("an action line for a member with nothing selected", "action", CREAM,
                   (mx - 36 * s, h - 29 * s, 75 * s, 10 * s), below=30 * s * s)

    # Where the views lie at this window's size and scale: the picture's left and top edges
    # (snapped to the scale), the storage's window beside it and, in it, the grid of 17-pixel
    # cells, six a row, each holding a 16-pixel button 4 pixels in.
    left0 = (w - 600 * s) // 2 - 97 * s // 2
    left = left0 - left0 % s
    top0 = (h - 350 * s) // 2 + 8 * s
    top = top0 - top0 % s
    wx = min(max(left, 0) + 470 * s, w - 135 * s - 97 * s)
    wy = max(top, 13 * s) + 16 * s

    def cell_xy(i):
        return wx + 13 * s + 17 * s * (i % 6) + 4, wy + 58 * s + 17 * s * (i // 6) + 4

    def cell_rect(i):
        """The middle of a cell's button, clear of the selection frame around it."""
        x, y = cell_xy(i)
        return (x + 4 * s, y + 4 * s, 8 * s, 8 * s)
    title_rect = (wx + 8 * s, wy + 24 * s, 80 * s, 12 * s)
    amount_rect = (wx + 8 * s, wy + 38 * s, 78 * s, 12 * s)

    def grid_holds(filled, what):
        """Waits until the grid holds FILLED buttons: the cells before hold a picture (more
        than the window's light colour), the next one is empty."""
        def test(shot):
            for n in range(filled + 1):
                share = shot.share(CREAM, cell_rect(n))
                if n < filled and share > 85:
                    return "cell %d of the grid is empty: %s" % (n, shot.describe(cell_rect(n)))
                if n == filled and share != 100:
                    return "cell %d of the grid is not empty: %s" % (n, shot.describe(cell_rect(n)))
            return True
        return run.wait_shot("%s: the grid does not hold %d items" % (what, filled), test, "grid")
    # The open view's picture under the top bar: the campsite's sky in the light colour.
    sky = (20 * s, 30 * s, 350 * s, 90 * s)

    # --- The campsite on the member's tile: its menu's rows are the header, its title and
    # "Leave the camp"; the title opens the campsite's view.
    if run.grab("map_sky").share(CREAM, sky) > 20:
        run.fail("the map's view is light before any view opens")
    isl.open_menu(mx, my)
    isl.choose_row(1, 9)
    run.wait_count("the campsite's view did not open", "camp_sky", CREAM, sky, least=350 * s * 90 * s * 8 // 10)
    # Its storage's window: the tent, the knife, the berries, the water and the wood, the tent
    # selected.
    tent = grid_holds(5, "the campsite's storage")
    if tent.count(DARK, title_rect) < 20 * s * s:
        run.fail("no item name over the grid")

    def moving(what, need, colour, least, rect, name):
        """Watches the rectangle until NEED screenshots (after the first) have shown LEAST or
        more pixels of COLOUR new since the one before (a thunder flash lights the view for one
        frame, after which everything looks new once)."""
        run.watch(what, [(colour, rect)], lambda rows: sum(r[0] >= least for r in rows[1:]) >= need, moved=True,
                  name=name)
    # The fire flickers: the flames' light pixels change from one screenshot to another.
    fire_x, fire_y = left + 398 * s, top + 277 * s
    moving("the campsite's fire does not flicker (new light pixels of the flames)", 3, CREAM, 10 * s * s,
           (fire_x - 16 * s, fire_y - 118 * s, 40 * s, 128 * s), "flicker")
    # Its smoke rises from the fireplace in dark puffs, which come out above the flames after
    # a few seconds and drift on.
    above = (fire_x - 30 * s, fire_y - 180 * s, 60 * s, 62 * s)
    run.wait_count("no smoke rises over the campsite's fire", "smoke", DARK, above, least=25 * s * s)
    moving("the smoke over the campsite's fire stands still (new dark pixels)", 3, DARK, 2 * s * s, above, "drift")

    # A click on the berries (the third cell) shows their name and amount in place of the
    # tent's.
    x, y = cell_xy(2)
    run.click(x + 8 * s, y + 8 * s)
    run.park()
    run.wait_change("a click on the berries did not name them", tent, "berries", title_rect, least=10 * s * s)
    berries = run.wait_change("a click on the berries did not show their amount", tent, "berries", amount_rect,
                              least=5 * s * s)
    if berries.count(DARK, amount_rect) < 15 * s * s:
        run.fail("no amount under the berries' name")

    # A right click on a button opens the popup of the item's actions under it: its name, the
    # actions, an empty row and "Dismiss".
    def popup_of(i):
        """Opens cell I's popup; returns its middle and its list's top."""
        x, y = cell_xy(i)
        before = run.grab("popup_before")
        run.click(x + 8 * s, y + 8 * s, 3)
        px, py = x + 8 * s, y + 14 * s + 6 * s
        # Inside the storage's window, which a thunder flash over the view leaves alone.
        shot = run.wait_change("a right click on cell %d opened no popup" % i, before, "popup",
                               (px - 20 * s, py, 40 * s, 3 * rows))
        return shot, px, py

    def popup_row(px, py, row):
        """The text of popup row ROW, clear of the popup's borders."""
        return (px - 32 * s, py + row * rows + 2 * s, 42 * s, rows - 4 * s)
    # The tent's popup offers "Pack up", the knife's "Pick up": the rows under the names differ
    # by a letter, their "Dismiss" rows agree.
    shot, px, py = popup_of(0)
    tent_action, tent_dismiss = shot.count(DARK, popup_row(px, py, 1)), shot.count(DARK, popup_row(px, py, 3))
    run.click(wx + 60 * s, wy + 150 * s)
    run.park()
    shot, px, py = popup_of(1)
    knife_action, knife_dismiss = shot.count(DARK, popup_row(px, py, 1)), shot.count(DARK, popup_row(px, py, 3))
    if tent_action < 10 * s * s or knife_action < 10 * s * s:
        run.fail("a popup offers no action: %d and %d dark pixels" % (tent_action, knife_action))
    if tent_dismiss != knife_dismiss:
        run.fail('the popups\' "Dismiss" rows differ: %d and %d dark pixels' % (tent_dismiss, knife_dismiss))
    if tent_action == knife_action:
        run.fail("the tent's popup offers what the knife's does")
    # "Pick up" moves the knife into the member's pack: the grid closes up to four buttons and
    # the gear panel's count of items changes.
    items = (w - 96 * s + 2 * s, 240 * s, 90 * s, 25 * s)
    pack_before = run.grab("pack_before")
    run.click(px, py + rows + rows // 2)
    run.park()
    run.wait_change("the knife did not go into the pack", pack_before, "pack_after", items, least=20 * s * s)
    grid_holds(4, "the knife picked up")

    # The water, now the third cell, holds five units.
    x, y = cell_xy(2)
    run.click(x + 8 * s, y + 8 * s)
    run.park()
    water = run.wait_change("a click on the water did not name it", berries, "water", title_rect, least=10 * s * s)

    # The end of the turn: the thirsty, hungry member drinks from the water and eats up the
    # berries, each with a notification in the top left corner (the icon and a line of text
    # drawn with a dark border over the view's light sky); the calendar counts the next turn.
    calendar_before = run.grab("calendar_before")
    note_rows = (23 * s, 20 * s, 140 * s, 10 * s)
    note2_rows = (23 * s, 36 * s, 140 * s, 10 * s)
    if calendar_before.count(DARK, note_rows) >= 50 * s * s or calendar_before.count(DARK, note2_rows) >= 50 * s * s:
        run.fail("notifications show before the end of the turn")
    # The notices are looked for at once: each shows for a few seconds only, and the pointer
    # rests on the end-turn button, away from them.
    isl.end_turn(park=False)
    run.wait_count("no first notification", "note", DARK, note_rows, least=150 * s * s)
    run.wait_count("no second notification", "note2", DARK, note2_rows, least=150 * s * s)
    run.park()
    run.wait_change("the calendar did not turn", calendar_before, "calendar_after", calendar, least=4 * s * s)
    # The berries are gone from the grid; the water, now the second cell, holds less: its name
    # shows again with another amount.
    grid_holds(3, "the meals taken")
    x, y = cell_xy(1)
    run.click(x + 8 * s, y + 8 * s)
    run.park()
    run.wait_shot("the second cell is not the water with less in it after the meals",
                  lambda shot: (shot.differs(water, title_rect) == 0 and shot.differs(water, amount_rect) > 0)
                  or "%d pixels of the name and %d of the amount differ from the water's before"
                  % (shot.differs(water, title_rect), shot.differs(water, amount_rect)), "water_after")

    # Escape closes the view: the map is back.
    run.key("Escape")
    run.wait_share("Escape did not return to the map", "back", CREAM, sky, below=21)
    run.wait_count("no sea on the map after Escape", "back_sea", BLUE, (0, 16 * s, view_w, h - 32 * s),
                   least=100 * s * s)

    # The ship, seven tiles west and one north of the camp: its title row opens the deck's
    # view with its cargo, two goods, in the cargo's window where the map was.
    isl.open_menu(mx - 7 * tile, my - tile)
    isl.choose_row(1, 9)
    run.wait_count("the ship's deck did not open", "deck", CREAM, (wx + 10 * s, wy + 95 * s, 100 * s, 30 * s),
                   least=100 * s * 30 * s * 9 // 10)
    grid_holds(2, "the ship's cargo")
    # In the shower, rain falls on the sea behind the railing: light drops over the water,
    # mirrored every quarter second, so the drops jump from one screenshot to another where a
    # clear sky's sea holds still. The band watched lies between the railing's posts.
    moving("no rain on the water around the deck (new light pixels between the railing's posts)", 2, CREAM,
           25 * s * s, (12 * s, top + 242 * s, 380 * s, 25 * s), "rain_band")
    run.close()

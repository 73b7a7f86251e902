"""The pack save (the selected member 0.1 short of a level, with 1.2 units of berries, a flask,
herbs and a great sword held in the left hand): I opens the inventory window with the items in
the grid's first cells, the sword in the left hand and its greyed copy in the right, and the
free and total capacity; the berries dragged onto the first quick slot show there; the
berries' popup opens the eat window, where one "-" and Eat eat half a unit and leave 0.7; I
closes the window; the action bar's Rest row rests 3 turns; the bush's title row in its
context menu opens the inspection window pinned over it, which moves with the map as S
scrolls the view, and a right click on the map closes it; the resting member's action bar
holds its one stop row, the next member's its six free actions.
    island_pack.py SCALE GAME XCLOSE DATA SAVE"""
import e2elib
from island import Island, CREAM

scale, *rest = e2elib.arguments(5)
s = int(scale)
with e2elib.Run("island pack" if s == 2 else "island pack_scale1", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, rest, scale=s)
    w, h, mx, my, tile = isl.w, isl.h, isl.mx, isl.my, isl.tile
    isl.load()
    isl.wait_map(green=10)
    isl.check_level_plate()

    # --- The inventory window (232 x 186 unscaled), centred in the view's middle third.
    iw, ih = 232 * s, 186 * s
    ix, iy = isl.centred(iw, ih)
    inv = (ix, iy, iw, ih)

    def cell(i):
        """Item I's icon in the grid at (8, 56): 17-unit cells six a row, 2 units inside."""
        return (ix + 8 * s + 17 * s * (i % 6) + 2 * s, iy + 56 * s + 17 * s * (i // 6) + 2 * s, 16 * s, 16 * s)
    if run.grab("no_inv").share(CREAM, inv) >= 40:
        run.fail("a light window is open before I")
    run.key("i")
    shot = run.wait_share("I opened no inventory window", "inv", CREAM, inv, least=40)
    # Sword, berries, flask and herbs in the grid's first four cells, each drawn unlike the
    # empty fifth and sixth, which look alike (the grid's lines only).
    counts = [shot.colours(cell(i)) for i in range(6)]
    if counts[4] != counts[5]:
        run.fail("grid cells 4 and 5 are not both empty")
    for i in range(4):
        if counts[i] == counts[4]:
            run.fail("no icon in grid cell %d" % i)
    # The sword in the left hand; its greyed copy in the right, drawn unlike the sword's own.
    left = (ix + 164 * s, iy + 60 * s, 16 * s, 16 * s)
    right = (ix + 200 * s, iy + 60 * s, 16 * s, 16 * s)
    if shot.ink(left) < 20 * s * s:
        run.fail("no sword in the left hand: %s" % shot.describe(left))
    if shot.ink(right) < 20 * s * s:
        run.fail("no greyed copy in the right hand: %s" % shot.describe(right))
    if shot.colours(left) == shot.colours(right):
        run.fail("the right hand's copy is not greyed")
    # Both capacities written at the window's foot.
    for part, rect in (("free", (ix + 8 * s, iy + 158 * s, 100 * s, 12 * s)),
                       ("total", (ix + 112 * s, iy + 158 * s, 64 * s, 12 * s))):
        if shot.ink(rect) < 8 * s * s:
            run.fail("no %s capacity: %s" % (part, shot.describe(rect)))

    # --- The berries dragged from the grid onto the first quick slot (6 units into the quick
    # column at (122, 56), 2 units down): their icon shows there. The pointer first moves only
    # 6 pixels, still over the icon, until the icon is seen following it; then on to the slot,
    # released once the icon is drawn over the slot.
    quick0 = (ix + 128 * s, iy + 58 * s, 16 * s, 16 * s)
    bx, by, _, _ = cell(1)
    no_quick = run.grab("no_quick")
    isl.drag_over((bx + 8 * s, by + 8 * s), (ix + 136 * s, iy + 66 * s), no_quick, cell(1), quick0,
                  "the berries' icon", "the quick slot")
    run.xdotool("mouseup", 1)
    run.park()
    # Once the drop is read: an icon in the slot, a few hundred pixels at scale 2 (the empty
    # slot shows its frame only), and the berries back in the grid: a quick slot only points
    # at a pack item.
    def dropped(now):
        slot, grid = now.differs(no_quick, quick0), now.differs(shot, cell(1))
        return (slot >= 20 * s * s and grid < 4 * s * s) or \
            "%d pixels of the quick slot new, %d of the berries' cell changed" % (slot, grid)
    run.wait_shot("the dragged berries did not fill the first quick slot and stay in the grid", dropped, "quick")

    # --- The berries' popup: its middle under the button's middle, its rows from 14s + 6s
    # pixels below the button's top, s * (13 - s) pixels each: the name, then Eat.
    row = s * (13 - s)
    no_popup = run.grab("no_popup")
    run.click(bx + 8 * s, by + 8 * s, 3)
    popup = (bx + 8 * s - 20 * s, by + 14 * s, 40 * s, 6 * s + 2 * row)
    run.wait_change("a right click on the berries opened no popup", no_popup, "popup", popup)
    run.click(bx + 8 * s, by + 14 * s + 6 * s + row * 3 // 2)
    # The eat window (288 x 192 pixels at scales 1 and 2) in the view's middle third: its
    # buttons' row at the foot; "-" once, then Eat.
    cw, ch = 288, 192
    cx, cy = isl.centred(cw, ch)
    foot = (cx, cy + ch - 13 * s, cw, 18 * s)
    run.wait_change("the popup's Eat row opened no eat window", no_popup, "eat_wnd", foot)
    run.wait_rest("the eat window never came to rest", "eat_wnd", foot)
    run.click(cx + cw - 32 * s + 10 * s, cy + 56 * s + 9 * s)
    run.click_for(cx + cw // 2 - 2 * s + 31 * s, cy + ch - 13 * s + 9 * s, r"^Consume: ", "Eat ate nothing")
    if not run.lines(r"^Consume: 0.50 eaten, 0.70 left$"):
        run.fail("not half a unit eaten, 0.7 left: %s" % run.last_line(r"^Consume: "))
    run.park()
    run.key("i")
    run.wait_share("I did not close the inventory window", "inv_closed", CREAM, inv, below=40)

    # --- The action bar's fourth row, Rest: the rest window (200 x 96 unscaled) in the view's
    # middle third; "+" twice from one turn, then Rest.
    panel_x, panel_y = w - 96 * s, 30 * s
    rw, rh = 200 * s, 96 * s
    rx, ry = isl.centred(rw, rh)
    run.click(panel_x + 2 * s + 45 * s, panel_y + 124 * s + 3 * 9 * s + 9 * s // 2)
    run.wait_share("the Rest row opened no rest window", "rest", CREAM, (rx, ry, rw, rh), least=40)
    duration = (rx + 12 * s, ry + 32 * s, 120 * s, 12 * s)
    for n in (2, 3):
        before = run.grab("before_%d" % n)
        run.click(rx + 176 * s, ry + 38 * s)
        # One digit changes: a few dozen pixels.
        run.wait_change('"+" did not change the rest\'s length to %d' % n, before, "after_%d" % n, duration,
                        least=4 * s * s)
    b = 394 * rw // 1000 // s * s
    run.click_for(rx + rw // 2 + 2 * s + b // 2, ry + rh - 13 * s + 9 * s, r"^Rest: ", "Rest rested nobody")
    if not run.lines(r"^Rest: member 0 rests 3 turns$"):
        run.fail("not 3 turns of rest: %s" % run.last_line(r"^Rest: "))

    # --- The bush one tile south-east of the member: its context menu's title row (entry 9,
    # under the header) opens the inspection window (208 x 68 unscaled) pinned by its bottom
    # centre 16 units above the bush's middle.
    run.park()
    no_inspect = run.grab("no_inspect")
    bush_x, bush_y = mx + tile, my + tile
    isl.open_menu(bush_x, bush_y)
    if isl.menu_rows < 2:
        run.fail("the bush's menu %s has no room for a row under its header" % (isl.menu,))
    isl.choose_row(1, 9)
    pw, ph = 208 * s, 68 * s
    px, py = bush_x - pw // 2, bush_y - 16 * s - ph
    isl.window_at("inspection window over the bush", no_inspect, "inspect", (px, py, pw, ph))
    if run.grab("inspect_wnd").share(CREAM, (px, py, pw, ph)) < 40:
        run.fail("no inspection window over the bush")

    # Holding S scrolls the view down: the land left of the window moves up, and the window
    # with it. How far a held key scrolls depends on how long the game takes to see it
    # released, so the key is held until the land moves, and the view is scrolled back and
    # forth until the window, moved with the land, stands wholly in the view away from where
    # it stood.
    land_left = (0, 16 * s, px - 8 * s, h - 32 * s)
    unscrolled = run.wait_settled_view("the view never came to rest", "unscrolled", land_left)
    moved = {"by": (0, 0)}

    def scroll(key, since):
        run.hold(key, "holding %s did not scroll the view" % key.upper(),
                 lambda: run.grab().shift(since, land_left) not in ((0, 0), None))
        now = run.wait_settled_view("the view never came to rest", "scrolled", land_left)
        found = unscrolled.shift(now, land_left)
        if found is None or found[0] != 0:
            run.fail("holding %s moved the land by %s, not up or down" % (key.upper(), found))
        moved["by"] = found
        return now
    now = scroll("s", unscrolled)
    if moved["by"][1] >= 0:
        run.fail("holding S moved the land by %s, not up" % (moved["by"],))

    def placed():
        dy = moved["by"][1]
        return dy != 0 and py + dy >= 16 * s and py + dy + ph <= h - 40 * s
    for _ in range(20):
        if placed():
            break
        now = scroll("w" if py + moved["by"][1] < 16 * s else "s", now)
    if not placed():
        run.fail("the view could not be scrolled to show the window moved with the land (by %s)" % (moved["by"],))
    dy = moved["by"][1]
    # The window's colours, counted where it stood and where it should stand now, agree.
    if unscrolled.colours((px, py, pw, ph)) != now.colours((px, py + dy, pw, ph)):
        run.fail("the inspection window did not move %d pixels with the map: %s vs %s"
                 % (dy, unscrolled.describe((px, py, pw, ph)), now.describe((px, py + dy, pw, ph))))
    # A right click on the map, away from the window, closes every pinned window and opens no
    # menu.
    asked = run.lines(r"^populateContextSensitiveActionMenu$")
    run.click(isl.view_w // 8, h // 2, 3)
    run.wait_share("a right click did not close the inspection window", "unpinned", CREAM,
                   (px, py + dy, pw, ph), below=40)
    run.park()
    if run.lines(r"^populateContextSensitiveActionMenu$") != asked:
        run.fail("the right click that closed the inspection window opened a menu")

    # --- The action bar follows the member: the resting one offers only to stop resting, the
    # next member (the side panel's arrow right of the portrait) its six free actions. Rows are
    # read right of the panel's tab buttons; a labelled row shows more than the panel's colour.
    def bar_rows(count):
        def test(shot):
            filled = [len(shot.colours((panel_x + 4 * s, panel_y + (124 + 9 * k) * s, 89 * s, 9 * s))) >= 2
                      for k in range(count + 1)]
            return filled == [True] * count + [False] or "rows with a label: %s" % filled
        return test
    run.wait_shot("the resting member's action bar does not hold its one stop row", bar_rows(1), "bar_resting")
    one_member = run.grab("one_member")
    run.click(w - 97 * s + 2 + 95 * s - 9 * s, 30 * s + 50 * s)
    run.park()
    run.wait_change("the arrow did not select the next member", one_member, "other_member",
                    (w - 97 * s, 30 * s, 97 * s, 80 * s))
    run.wait_shot("the next member's action bar does not hold six rows", bar_rows(6), "bar_other")
    run.close()

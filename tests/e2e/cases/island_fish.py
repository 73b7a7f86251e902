"""The fish save (the selected member between a campsite west of him, nobody inside, holding raw
fish and a tent, and a felled tree east of him): the tree's title row opens its inspection
window over it with its wood and bark, and a right click on the map closes it; the campsite's
title row opens its view, I the inventory window beside it; the fish dragged from the storage
onto the empty pack opens the item pick-up window at its place, with name, amounts and buttons;
"+" twice and its take button take one unit: the window closes, the fish shows in the pack's
grid and the storage keeps two units.
    island_fish.py SCALE GAME XCLOSE DATA SAVE"""
import e2elib
from island import Island, CREAM

scale, *rest = e2elib.arguments(5)
s = int(scale)
with e2elib.Run("island fish" if s == 2 else "island fish_scale1", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, rest, scale=s)
    w, h, mx, my, tile, view_w = isl.w, isl.h, isl.mx, isl.my, isl.tile, isl.view_w
    isl.load()
    isl.wait_map(green=10)

    # --- The felled tree east of the member: its menu's rows are the header, "Walk here" (its
    # tile is passable) and the tree's title, which opens the inspection window (208 x 68
    # unscaled) pinned by its bottom centre 16 units above the tree's middle. It shows the
    # tree's two resources, wood and bark: two icons in its grid (8, 22), 17-unit cells from 4
    # pixels in, the third cell empty.
    no_tree_wnd = run.grab("no_tree_wnd")
    tree_x, tree_y = mx + tile, my
    isl.open_menu(tree_x, tree_y)
    if isl.menu_rows != 3:
        run.fail("the felled tree's menu holds %d rows, not its header, Walk here and its title" % isl.menu_rows)
    isl.choose_row(2, 9)
    tw, th = 208 * s, 68 * s
    tx, ty = tree_x - tw // 2, tree_y - 16 * s - th
    shot = isl.window_at("inspection window over the felled tree", no_tree_wnd, "tree_wnd", (tx, ty, tw, th), least=60)
    icons = [shot.colours((tx + 8 * s + 4 + 17 * s * k, ty + 22 * s + 4, 16 * s, 16 * s)) for k in range(4)]
    if icons[2] != icons[3]:
        run.fail("the felled tree shows more than two resources")
    for k in (0, 1):
        if icons[k] == icons[2]:
            run.fail("no icon of resource %d in the felled tree's window" % k)
    # Its title and the chosen resource's name are written.
    for part, rect in (("title", (tx + 4 * s, ty + 2 * s, tw - 8 * s, 14 * s)),
                       ("resource", (tx + 86 * s, ty + 22 * s, 76 * s, 28 * s))):
        if shot.ink(rect) < 8 * s * s:
            run.fail("nothing written in the tree window's %s: %s" % (part, shot.describe(rect)))
    # A right click on the map, away from it, closes it.
    run.click(view_w // 8, h // 2, 3)
    run.park()
    run.wait_change("a right click did not close the felled tree's window", no_tree_wnd, "tree_closed",
                    (tx, ty, tw, th), below=tw * th // 20)

    # --- The campsite west of the member, nobody inside: its menu's rows are the header,
    # "Walk here", the campsite's title and "Go inside"; the title opens the campsite's view.
    # Where the view's picture lies (its left and top edges snapped to the scale) and its
    # storage's window beside it, with the grid of 17-pixel cells, six a row, each holding a
    # 16-pixel button 4 pixels in: the fish, then the tent.
    left0 = (w - 600 * s) // 2 - 97 * s // 2
    left = left0 - left0 % s
    top0 = (h - 350 * s) // 2 + 8 * s
    top = top0 - top0 % s
    wx = min(max(left, 0) + 470 * s, w - 135 * s - 97 * s)
    wy = max(top, 13 * s) + 16 * s

    def store_cell(i):
        return (wx + 13 * s + 17 * s * (i % 6) + 4 + 4 * s, wy + 58 * s + 17 * s * (i // 6) + 4 + 4 * s, 8 * s, 8 * s)
    store_amount = (wx + 8 * s, wy + 38 * s, 78 * s, 12 * s)
    no_camp = run.grab("no_camp")
    isl.open_menu(mx - tile, my)
    if isl.menu_rows != 4:
        run.fail("the campsite's menu holds %d rows, not 4" % isl.menu_rows)
    isl.choose_row(2, 9)
    camp = (wx, wy, 132 * s, 172 * s)
    run.wait_change("the campsite's title row opened no view", no_camp, "camp_view", camp)
    camp_view = run.wait_rest("the campsite's view never came to rest", "camp_view", camp)
    for n in (0, 1, 2):
        share = camp_view.share(CREAM, store_cell(n))
        if n < 2 and share > 85:
            run.fail("cell %d of the campsite's storage is empty: %s" % (n, camp_view.describe(store_cell(n))))
        if n == 2 and share != 100:
            run.fail("cell %d of the campsite's storage is not empty: %s" % (n, camp_view.describe(store_cell(n))))

    # --- I opens the inventory window (232 x 186 unscaled) beside the view: where it would
    # stand in the view's middle, 65 units further left. The member's pack is empty: its grid
    # is hidden behind the words that say so. Its close button stands out 5 units below it.
    iw, ih = 232 * s, 186 * s
    ix, iy = isl.centred(iw, ih)
    ix -= min(ix, 65 * s)

    def pack_cell(i):
        return (ix + 8 * s + 17 * s * (i % 6) + 2 * s, iy + 56 * s + 17 * s * (i // 6) + 2 * s, 16 * s, 16 * s)
    no_inv = run.grab("no_inv")
    run.key("i")
    inv = isl.window_at("inventory window beside the campsite's view", no_inv, "inv", (ix, iy, iw, ih + 5 * s),
                        least=60)

    # --- The fish dragged from the storage onto the pack's grid opens the item pick-up window
    # (180 x 116 unscaled) in the view's middle: the fish's name and amount, "-", "+", the
    # chosen amount from 0, and on its lower edge the cancel and take buttons (75 x 18 units,
    # 78 units left of the middle and 3 right of it, standing out 5 units below it). The
    # pointer first moves 6 pixels, still over the fish, until the icon is seen following it;
    # then on to the pack, released once the icon is drawn there.
    fx, fy, _, _ = store_cell(0)
    drop_x, drop_y = ix + 8 * s + 53 * s, iy + 56 * s + 44 * s
    run.park()
    no_pickup = run.grab("no_pickup")
    isl.drag_over((fx + 4 * s, fy + 4 * s), (drop_x, drop_y), no_pickup, (fx - 4 * s, fy - 4 * s, 24 * s, 24 * s),
                  (drop_x - 8 * s, drop_y - 8 * s, 16 * s, 16 * s), "the fish's icon", "the pack")
    run.xdotool("mouseup", 1)
    run.park()
    pw, ph = 180 * s, 116 * s
    px, py = isl.centred(pw, ph)
    pickup = isl.window_at("item pick-up window", no_pickup, "pickup", (px, py, pw, ph + 5 * s), least=60)
    if run.lines(r"^Pick-up: "):
        run.fail("the drop took fish without asking")
    cancel = (px + pw // 2 - 78 * s, py + ph - 13 * s, 75 * s, 18 * s)
    take = (px + pw // 2 + 3 * s, py + ph - 13 * s, 75 * s, 18 * s)
    chosen = (px + 34 * s, py + 43 * s, 112 * s, 12 * s)
    for part, rect in (("cancel", cancel), ("take", take), ("name", (px + 36 * s, py + 9 * s, 136 * s, 12 * s)),
                       ("offer", (px + 36 * s, py + 21 * s, 136 * s, 12 * s)), ("chosen", chosen)):
        if pickup.ink(rect) < 8 * s * s:
            run.fail("nothing in the pick-up window's %s: %s" % (part, pickup.describe(rect)))
    # The two buttons carry different words.
    if pickup.colours(cancel) == pickup.colours(take):
        run.fail("the cancel and take buttons look alike")

    # "+" twice chooses one unit; take moves it into the pack: the window closes, the fish
    # shows in the pack's first cell and the storage keeps two units.
    for n in (1, 2):
        before = run.grab("chosen_before%d" % n)
        run.click(px + 160 * s, py + 49 * s)
        run.wait_change('"+" %d did not change the chosen amount' % n, before, "chosen_after%d" % n, chosen,
                        least=4 * s * s)
    tx, ty, tw, th = take
    window = run.places(kind="button", text="Take")[-1][2]
    since = run.mark()
    run.click_for(tx + tw // 2, ty + th // 2, r"^Pick-up: ", "the take button took nothing")
    if not run.lines(r"^Pick-up: 1.00 of item 45 taken, 2.00 left$"):
        run.fail("not one unit of fish taken, two left: %s" % run.last_line(r"^Pick-up: "))
    run.park()
    run.wait("the pick-up window did not close after the take", lambda: run.gone(window, since))
    # The first item in the pack brings the note on how to use it, low over the view: it is
    # closed by its Okay, as a player would, before the pack and the storage are looked at.
    run.wait("no note on the pack's use after the fish came into it",
             lambda: run.note_told("inventory_usage_hint", since))
    run.close_open_note("the note on the pack's use did not close by its Okay", since=since)
    taken = run.wait_change("the taken fish does not show in the pack's first cell", inv, "taken", pack_cell(0),
                            least=20 * s * s)
    # The grid now shows, the fish in its first cell, the fifth and sixth empty alike.
    cells = [taken.colours(pack_cell(n)) for n in (0, 4, 5)]
    if cells[1] != cells[2]:
        run.fail("the pack's fifth or sixth cell is not empty")
    if cells[0] == cells[1]:
        run.fail("no fish in the pack's first cell")
    if taken.share(CREAM, store_cell(0)) > 85:
        run.fail("the fish left the campsite's storage")
    if taken.differs(camp_view, store_amount) < 5 * s * s:
        run.fail("the storage's amount of fish did not change")
    run.close()

"""The gear save (the selected member carries a great sword, mail armour and the leather
armour it wears; a guide stands between the two members in the party's order): the sword's
popup Equip takes both hands (the sword on the left, its greyed copy on the right); the mail's
Equip replaces the leather in the armour badge of the gear panel; the sword dragged onto the
first quick slot is selected again by key 1 after another item was selected; the Party menu's
second row selects the member after the guide; the Actions menu lists as many rows as the
action bar shows.
    island_gear.py SCALE GAME XCLOSE DATA SAVE"""
import e2elib
from island import Island, CREAM

scale, *rest = e2elib.arguments(5)
s = int(scale)
with e2elib.Run("island gear" if s == 2 else "island gear_scale1", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, rest, scale=s)
    w, h = isl.w, isl.h
    isl.load()
    isl.wait_map(green=10)

    # --- The inventory window (232 x 186 unscaled) in the view's middle third.
    iw, ih = 232 * s, 186 * s
    ix, iy = isl.centred(iw, ih)
    run.key("i")
    shot = run.wait_share("I opened no inventory window", "inv", CREAM, (ix, iy, iw, ih), least=40)

    def cell(i):
        """Item I's button in the grid at (8, 56): 17-unit cells six a row, 2 units inside."""
        return (ix + 8 * s + 17 * s * (i % 6) + 2 * s, iy + 56 * s + 17 * s * (i // 6) + 2 * s, 16 * s, 16 * s)
    left = (ix + 164 * s, iy + 60 * s, 16 * s, 16 * s)
    right = (ix + 200 * s, iy + 60 * s, 16 * s, 16 * s)
    if shot.colours(left) != shot.colours(right):
        run.fail("the hands are not both empty at the start")
    row = s * (13 - s)

    def popup_row(i, n, what, name):
        """Opens cell I's popup and clicks its row N (0 the header), s * (13 - s) pixels each
        from 14s + 6s below the button's top."""
        bx, by, _, _ = cell(i)
        before = run.grab("no_popup_" + name)
        run.click(bx + 8 * s, by + 8 * s, 3)
        run.wait_change("a right click opened no popup for the " + what, before, "popup_" + name,
                        (bx + 8 * s - 20 * s, by + 14 * s, 40 * s, 6 * s + 2 * row))
        run.click(bx + 8 * s, by + 14 * s + 6 * s + row * n + row // 2)
        run.park()

    # --- Equip on the great sword (header, Use, Equip): the left hand shows it, the right its
    # greyed copy.
    popup_row(0, 2, "sword", "sword")

    def both_hands(now):
        return now.colours(left) != now.colours(right) and now.colours(left) != shot.colours(left) or \
            "left %s, right %s" % (now.describe(left), now.describe(right))
    run.wait_shot("Equip did not put the sword into both hands", both_hands, "two_hands")

    # --- Equip on the mail (header, Equip): the gear panel's armour badge (the third column,
    # 75 units into the panel under the inventory panel) changes from the leather's value.
    badge = (w - 96 * s + 75 * s, 284 * s + 2 * s, 14 * s, 9 * s)
    worn = run.grab("leather")
    if worn.ink(badge) < 2 * s * s:
        run.fail("the armour badge shows no value: %s" % worn.describe(badge))
    popup_row(1, 1, "mail", "mail")
    run.wait_change("the mail's Equip did not change the armour badge", worn, "mail_worn", badge, least=2 * s * s)

    # --- The sword dragged onto the first quick slot (the quick column at (122, 56)); the
    # leather selected by a click; key 1 selects the sword again: the selected item's strip at
    # the window's top changes back.
    quick0 = (ix + 128 * s, iy + 58 * s, 16 * s, 16 * s)
    strip = (ix + 8 * s, iy + 22 * s, 216 * s, 16 * s)
    bx, by, _, _ = cell(0)
    no_quick = run.grab("no_quick")
    isl.drag_over((bx + 8 * s, by + 8 * s), (quick0[0] + 8 * s, quick0[1] + 8 * s), no_quick, cell(0), quick0,
                  "the sword's icon", "the quick slot")
    run.xdotool("mouseup", 1)
    run.park()
    run.wait_change("the sword did not fill the first quick slot", no_quick, "quick", quick0, least=20 * s * s)
    sword_selected = run.grab("sword_selected")
    lx, ly, _, _ = cell(2)
    run.click(lx + 8 * s, ly + 8 * s)
    run.park()
    leather = run.wait_change("a click on the leather did not select it", sword_selected, "leather_selected",
                              strip, least=8 * s * s)
    run.key("1")

    def sword_again(now):
        return now.colours(strip) == sword_selected.colours(strip) or \
            "strip %s" % now.describe(strip)
    run.wait_shot("key 1 did not select the sword of the first quick slot", sword_again, "key_1")
    run.key("i")
    run.wait_share("I did not close the inventory window", "inv_closed", CREAM, (ix, iy, iw, ih), below=40)

    # --- The Party menu (the fourth title) lists the two members without the guide; its second
    # row selects the member after the guide (party index 2).
    titles = isl.menu_titles()
    before = run.lines(r"^Party menu: member \d+ selected$")
    isl.choose_bar_row(titles[3], 1)
    run.wait_more(r"^Party menu: member \d+ selected$", before, "the Party menu's second row selected nobody")
    if not run.lines(r"^Party menu: member 2 selected$"):
        run.fail("the Party menu's second row did not select the member after the guide: %s"
                 % run.last_line(r"^Party menu: "))

    # --- The Actions menu (the fifth title) lists the action bar's rows: six free actions,
    # each a labelled row of the bar (read right of the panel's tab buttons).
    panel_x, panel_y = w - 96 * s, 30 * s

    def bar_rows(count):
        def test(shot):
            filled = [len(shot.colours((panel_x + 4 * s, panel_y + (124 + 9 * k) * s, 89 * s, 9 * s))) >= 2
                      for k in range(count + 1)]
            return filled == [True] * count + [False] or "rows with a label: %s" % filled
        return test
    run.wait_shot("the member's action bar does not hold six rows", bar_rows(6), "bar")
    before = run.lines(r"^Actions menu: \d+ rows$")
    isl.open_bar_menu(titles[4])
    run.wait_more(r"^Actions menu: \d+ rows$", before, "the Actions menu was not filled")
    if not run.lines(r"^Actions menu: 6 rows$"):
        run.fail("the Actions menu does not list the bar's six actions: %s" % run.last_line(r"^Actions menu: "))
    run.close()

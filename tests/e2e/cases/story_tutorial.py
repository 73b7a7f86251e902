"""A story game from the title screen through the tutorial played as its hints say: the intro's
short path (the letter skipped to the character, the rest of the story skipped after it), the
tutorial's prompt answered "yes", the supplies taken from the starting camp's store through its
view and the pick-up window, the pack looked at and closed, the camp left after the guide, the
guide followed to each lesson, a tree felled with the axe, berries picked and stored in the
guide's camp, a rest, and the walk east to the tip of the sea inlet; the tutorial ends and the
game enters town 2.
    story_tutorial.py SCALE GAME XCLOSE DATA"""
import e2elib
import story
import tutorial
from island import Island

scale, game, xclose, data, _ = e2elib.arguments(4)
s = int(scale)
with e2elib.Run("story tutorial scale %d" % s, hide=tutorial.HIDE + r"|^getRootWidget") as run:
    # Scale 2 in a 1280 x 720 window, scale 1 in a 1024 x 768 one.
    isl = Island(run, [game, xclose, data, None, []], scale=s, size=(1280, 720) if s == 2 else (1024, 768))
    w, h = isl.w, isl.h
    run.start(game)
    run.wait_window("Derorariv", r"^Mainmenu init$")
    run.focus()
    story.begin(run, w, h, s)
    story.skip_intro(run, w, h, s, "Mara Kell")
    # A new game's tutorial shows the side panel only once the lessons begin.
    tutorial.accept(run, w, h, s, hud=False)

    def read_note(what, name):
        """An information note shows under the view (in the tutorial's light colour); its Okay
        closes it."""
        light = lambda shot: story.light_share(shot, isl.info_rect)
        run.wait_shot(what, lambda shot: light(shot) >= 40 or "%d%% light" % light(shot), name)
        run.click_place("the note's Okay", kind="button", ident=142)
        run.park()
        run.wait_shot("Okay did not close the note", lambda shot: light(shot) < 20 or "%d%% light" % light(shot),
                      name + "_closed")

    # The lessons' first note tells how to open the camp; it is read and closed.
    read_note("no note on the lessons' start", "first_note")

    # The side panel's first action, "Camp details", opens the camp's view with its store's
    # window (132 x 172 units) at the view's right, as island_fish.py measures it.
    left0 = (w - 600 * s) // 2 - 97 * s // 2
    top0 = (h - 350 * s) // 2 + 8 * s
    wx = min(max(left0 - left0 % s, 0) + 470 * s, w - 135 * s - 97 * s)
    wy = max(top0 - top0 % s, 13 * s) + 16 * s
    store = (wx + 8 * s, wy + 58 * s, 116 * s, 106 * s)

    def store_cell(i):
        return (wx + 13 * s + 17 * s * (i % 6) + 4 + 4 * s, wy + 58 * s + 17 * s * (i // 6) + 4 + 4 * s, 8 * s, 8 * s)

    def items_shown(shot):
        """The store's cells holding an item, from the first: an empty cell looks as the last
        one of the row, which three items never reach."""
        empty = shot.colours(store_cell(5))
        return next((i for i in range(5) if shot.colours(store_cell(i)) == empty), 5)
    run.click_until_shot(w - 97 * s + 40 * s, 158 * s, "\"Camp details\" opened no view of the camp",
                         lambda shot: story.light_share(shot, store) >= 50 or "the store not shown", "camp_view")
    run.park()
    camp = run.wait_shot("the camp's store does not hold the three supplies",
                         lambda shot: items_shown(shot) == 3 or "%d items" % items_shown(shot), "camp_store")

    # The take button beside the selected item (the first) moves the axe and then the flask
    # into the pack whole; each leaves one item fewer in the store.
    take = (wx + (92 + 16) * s, wy + (37 + 7) * s)
    for left in (2, 1):
        run.click(*take)
        run.park()
        run.wait_shot("the take button left %d items in the store" % (3 - left + 1),
                      lambda shot: items_shown(shot) == left or "%d items" % items_shown(shot), "taken%d" % left)
    # The biscuits are counted: the take button opens the pick-up window at 0 units; "+" twice
    # chooses one unit and its take button takes it.
    no_pickup = run.grab("no_pickup")
    run.click(*take)
    run.park()
    pw, ph = 180 * s, 116 * s
    px, py = isl.centred(pw, ph)
    # Looked for close around its place: the camp's smoke rises beside it.
    isl.window_at("the take button opened no pick-up window for the biscuits", no_pickup, "pickup",
                  (px, py, pw, ph + 5 * s), margin=3, least=60)
    chosen = (px + 34 * s, py + 43 * s, 112 * s, 12 * s)
    for n in (1, 2):
        before = run.grab("chosen_before%d" % n)
        run.click(px + 160 * s, py + 49 * s)
        run.wait_change('"+" %d did not change the chosen amount' % n, before, "chosen_after%d" % n, chosen,
                        least=4 * s * s)
    run.click_for(px + pw // 2 + 3 * s + 75 * s // 2, py + ph - 13 * s + 9 * s, r"^Pick-up: ",
                  "the pick-up window's take button took nothing")
    if not run.lines(r"^Pick-up: 1\.00 of item \d+ taken, 16\.00 left$"):
        run.fail("not one unit of the biscuits taken: %s" % run.last_line(r"^Pick-up: "))
    run.park()
    if run.lines(tutorial.SUPPLIES):
        run.fail("the supplies counted as taken while the camp's view was open")
    # The view's close button in the window's lower right corner; then the guide speaks.
    run.click_for(w - 18 * s + 8 * s, h - 16 * s + 7 * s, tutorial.SUPPLIES, "closing the camp's view after the "
                  "supplies did not count them as taken")
    run.park()

    # The next note asks to look at the pack: I opens the inventory window and I closes it.
    read_note("no note after the supplies", "second_note")
    iw, ih = 232 * s, 186 * s
    ix, iy = isl.centred(iw, ih)
    no_inv = run.grab("no_inv")
    run.key("i")
    isl.window_at("I opened no inventory window", no_inv, "inv", (ix, iy, iw, ih + 5 * s), least=60)
    run.key("i")
    run.wait_change("I did not close the inventory window", no_inv, "inv_closed", (ix, iy, iw, ih), below=iw * ih // 20)
    run.wait_line(r"^vuriri leaves camp\.\.$", "the guide did not leave the camp once the pack was closed")
    run.wait_line(tutorial.OUTSIDE, "the guide did not come out of the camp")

    # The new game's view is centred 44 units left of the camp's middle (336, 944), held inside
    # the island's west and north bounds (-1280, 0): the tile north of the camp (10, 28).
    left = max((336 - 44) * s - w // 2, -1280 * s)
    top = min(max(944 * s - h // 2, 0), 1280 * s - h)
    tutorial.leave_camp(run, isl, 336 * s - left, (28 * 32 + 16) * s - top)
    tutorial.follow_guide(run, isl)

    # The lessons as their hints tell them, to the goal; the tutorial ends in town 2.
    tutorial.Lessons(run, isl).play()
    run.close()

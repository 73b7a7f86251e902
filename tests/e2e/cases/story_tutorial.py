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

# The camp's view: its store's window, the store's cells and the take button beside the
# selected item; the pick-up window the take button opens for a counted item.
STORE, CELL, TAKE, PICKUP = "objScrInvWnd", "srcInvBtn", "getBtn", "ipickupWnd"

scale, game, xclose, data, _ = e2elib.arguments(4)
s = int(scale)
with e2elib.Run("story tutorial scale %d" % s, hide=tutorial.HIDE + r"|^getRootWidget") as run:
    # Scale 2 in a 1280 x 720 window, scale 1 in a 1024 x 768 one.
    isl = Island(run, [game, xclose, data, None, []], scale=s, size=(1280, 720) if s == 2 else (1024, 768))
    w, h = isl.w, isl.h
    run.start(game)
    run.wait_window("Derorariv", r"^Mainmenu init$")
    run.focus()
    story.begin(run)
    story.skip_intro(run, w, h, s, "Mara Kell")
    lessons = run.mark()
    tutorial.accept(run)

    def read_note(what, name, since):
        """The note the game opened after SINCE: looked at, and closed by its Okay."""
        run.wait(what, lambda: run.open_note(since))
        run.park()
        run.grab(name)
        run.close_open_note("%s: its Okay did not close it" % name, since=since)

    # The lessons' first note tells how to open the camp; it is read and closed.
    read_note("no note on the lessons' start", "first_note", lessons)

    # The side panel's "Camp details" opens the camp's view with its store's window: the
    # selected item's take button, and a cell for each item the store holds.
    opened = run.mark()
    run.click_place_until('"Camp details" opened no view of the camp',
                          lambda: run.places(kind="window", ident=STORE, since=opened),
                          kind="row", owner=tutorial.side_panel(run), text="Camp details", since=lessons)
    run.park()

    def cells(since):
        """How many cells the store showed when the game last laid its grid out after SINCE (it
        lays all of them out afresh, from the first, each time what the store holds changes)."""
        placed = [p[3] for p in run.places(kind="button", ident=CELL, owner=STORE, since=since)]
        if not placed:
            return None
        first = min(placed, key=lambda r: (r[1], r[0]))
        return len(set(placed[max(i for i, r in enumerate(placed) if r == first):]))
    run.wait("the camp's store does not hold the three supplies", lambda: cells(opened) == 3,
             seen=lambda: "%s cells" % cells(opened))
    run.grab("camp_store")

    # The take button beside the selected item (the first) moves the axe and then the flask
    # into the pack whole; each leaves one item fewer in the store.
    for left in (2, 1):
        taken = run.mark()
        run.click_place_until("the take button left %d items in the store" % (left + 1),
                              lambda: cells(taken) == left, kind="button", ident=TAKE, owner=STORE,
                              since=opened, every=5.0)
        run.park()
        run.grab("taken%d" % left)
    # The biscuits are counted: the take button opens the pick-up window at 0 units; "+" twice
    # chooses one unit (the chosen amount, where the window's layout puts it, changes at each)
    # and its take button takes it.
    asked = run.mark()
    run.click_place_until("the take button opened no pick-up window for the biscuits",
                          lambda: run.places(kind="window", ident=PICKUP, since=asked), kind="button", ident=TAKE,
                          owner=STORE, since=opened, every=5.0)
    run.park()
    px, py, _, _ = run.wait_place("the pick-up window was not placed", kind="window", ident=PICKUP, since=asked)
    run.grab("pickup")
    chosen = (px + 34 * s, py + 43 * s, 112 * s, 12 * s)
    for n in (1, 2):
        before = run.grab("chosen_before%d" % n)
        run.click_place("the pick-up window has no +", kind="button", text=r"\+", owner=PICKUP, since=asked)
        run.park()
        run.wait_change('"+" %d did not change the chosen amount' % n, before, "chosen_after%d" % n, chosen,
                        least=4 * s * s)
    picked = run.lines(r"^Pick-up: ")
    run.click_place_until("the pick-up window's take button took nothing", lambda: run.lines(r"^Pick-up: ") > picked,
                          kind="button", text="Take", owner=PICKUP, since=asked)
    if not run.lines(r"^Pick-up: 1\.00 of item \d+ taken, 16\.00 left$"):
        run.fail("not one unit of the biscuits taken: %s" % run.last_line(r"^Pick-up: "))
    run.park()
    if run.lines(tutorial.SUPPLIES):
        run.fail("the supplies counted as taken while the camp's view was open")
    # The view's close button; then the guide speaks.
    supplied = run.mark()
    run.click_place_until("the view's close button did not close the camp's view", lambda: run.gone(STORE, opened),
                          kind="button", ident="closeCurrentScreen", since=opened)
    run.wait_line(tutorial.SUPPLIES, "closing the camp's view after the supplies did not count them as taken")
    run.park()

    # The next note asks to look at the pack: I opens the inventory window and I closes it.
    read_note("no note after the supplies", "second_note", supplied)
    looked = run.mark()
    run.press_until("I opened no inventory window", lambda: run.key("i"),
                    lambda: run.places(kind="window", text="INVENTORY", since=looked))
    pack = run.places(kind="window", text="INVENTORY", since=looked)[-1][1]
    run.grab("inv")
    run.press_until("I did not close the inventory window", lambda: run.key("i"), lambda: run.gone(pack, looked))
    run.grab("inv_closed")
    run.wait_line(r"^vuriri leaves camp\.\.$", "the guide did not leave the camp once the pack was closed")
    run.wait_line(tutorial.OUTSIDE, "the guide did not come out of the camp")

    # Out of the camp by the context menu of the tile beside it, as the guide's words say.
    tutorial.leave_camp(run, isl)
    tutorial.follow_guide(run, isl)

    # The lessons as their hints tell them, to the goal; the tutorial ends in town 2.
    tutorial.Lessons(run, isl).play()
    run.close()

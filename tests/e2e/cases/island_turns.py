"""Turns and seasons on the fixture island, opened through "Load game":
  party   (island_party.sav: three members, the third aboard the ship): end turn with the first
          member selects the second, whose end turn ends the turn (the one aboard never holds
          it up): the animals' step runs and every member gets its new turn.
  shift   (island_bear.sav): Shift with end turn ends the turn at once.
  ekey    (island_bear.sav): the E key ends the turn as the button does: the animals' step
          runs and a new turn begins.
  shifte  (island_bear.sav): Shift+E ends the turn at once.
  season  (island_turn89.sav: the last turn of winter, the selected member on the ice): the
          turn ends, the season's transition covers the screen, spring begins in the year
          after, in spring's palette, and the member on the thawed sea swims.
  last    (island_last.sav: the last living member at 1 health beside the bear): turns end
          until the bear's blow kills the member; the party-lost transition returns to the
          title screen.
    island_turns.py CASE SCALE GAME XCLOSE DATA SAVE"""
import time

import e2elib
import titlescreen
from island import Island

# The light colours of winter and spring (the side panel's texts and frames).
WINTER_LIGHT, SPRING_LIGHT = "179,181,180", "239,219,193"

case, scale, *rest = e2elib.arguments(6)
s = int(scale)
with e2elib.Run("island turns %s x%d" % (case, s), hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, rest, scale=s)
    w, h = isl.w, isl.h
    button = (w - 96 * s + 77 * s // 2, h - 16 * s + 15 * s // 2)
    # The side panel's top, where the selected member's name and portrait stand.
    panel = (w - 96 * s + 4 * s, 32 * s, 88 * s, 80 * s)

    def click_end_turn(shift=False):
        """Clicks the end-turn button. With Shift (held while the game may read the click late)
        it clicks again now and then until the turn ends: a click made while a screen
        transition runs (the load's own) is refused, as it should be."""
        if shift:
            run.xdotool("keydown", "shift")
        try:
            if shift:
                run.click_for(*button, r"^Logic::updateAI$", "the end-turn button did not end the turn")
            else:
                run.click(*button)
        finally:
            if shift:
                run.xdotool("keyup", "shift")
        run.park()

    if case in ("ekey", "shifte"):
        isl.load()
        isl.wait_map(green=10)
        energy = run.lines(r"^Energy used on this turn")
        keys = "e" if case == "ekey" else "shift+e"
        isl.key_until(keys, r"^Logic::updateAI$", "the %s key did not end the turn" % keys)
        run.wait_more(r"^Energy used on this turn", energy, "the %s key did not give a new turn" % keys)
    elif case == "party":
        isl.load()
        isl.wait_map(green=10)
        ai = run.lines(r"^Logic::updateAI$")
        energy = run.lines(r"^Energy used on this turn")
        # The load's own transition refuses an end turn: the view first comes to rest.
        run.wait_settled_view("the view never came to rest", "settled", isl.map_rect)
        before = run.grab("first_selected")
        click_end_turn()
        # The second member is selected; the turn goes on.
        run.wait_change("the end-turn button did not select the next member", before, "second_selected", panel)
        if run.lines(r"^Logic::updateAI$") != ai:
            run.fail("the turn ended although the second member had not acted")
        click_end_turn()
        run.wait_more(r"^Logic::updateAI$", ai, "the second member's end turn did not end the turn")
        run.wait_more(r"^Energy used on this turn", energy, "no new turn began")
    elif case == "shift":
        isl.load()
        isl.wait_map(green=10)
        ai = run.lines(r"^Logic::updateAI$")
        energy = run.lines(r"^Energy used on this turn")
        click_end_turn(shift=True)
        run.wait_more(r"^Energy used on this turn", energy, "Shift with end turn did not give a new turn")
    elif case == "season":
        isl.load(light=WINTER_LIGHT)
        ai = run.lines(r"^Logic::updateAI$")
        click_end_turn(shift=True)
        run.wait_line(r"^LOGIC TRANS END \(ID: 3\)$", "the season's transition did not cover the screen")
        run.wait_line(r"^Season 0 of the year 1501 begins$", "spring of the next year did not begin")
        run.wait_line(r"^Member \d+ swims: the ice melted$", "the member on the ice is not swimming")
        run.wait_line(r"^Changing to pal 0$", "spring's palette was not applied")
        run.park()
        run.wait_share("the side panel is not in spring's colours", "spring", SPRING_LIGHT,
                       (isl.view_w + 4, 0, 97 * s - 4, h), least=s + 1)
    elif case == "last":
        isl.load()
        titles, lost = run.lines(r"^Mainmenu init$"), run.mark()

        def died():
            return run.lines(r"^Member \d+ died$") > 0
        # The bear strikes when it notices the member at the end of a turn: turns end until it has.
        while not died():
            ai = run.lines(r"^Logic::updateAI$")
            energy = run.lines(r"^Energy used on this turn")
            # The bear may strike while the player gives orders too: a death ends the clicking,
            # whose clicks the party-lost transition would refuse.
            clicked = {"next": 0.0}

            def ended():
                if died() or run.lines(r"^Logic::updateAI$") > ai:
                    return True
                if time.monotonic() >= clicked["next"]:
                    run.click(*button)
                    clicked["next"] = time.monotonic() + 5.0
                return False
            run.xdotool("keydown", "shift")
            try:
                run.wait("the end-turn button did not end the turn", ended)
            finally:
                run.xdotool("keyup", "shift")
            run.park()
            run.wait("the turn did not complete",
                     lambda: died() or run.lines(r"^Energy used on this turn") > energy)
            if run.lines(r"^Logic::updateAI$") > 40:
                run.fail("forty turns passed and the bear never struck")
        run.wait_line(r"^LOGIC TRANS END \(ID: 1\)$", "the party-lost transition did not cover the screen")
        run.wait_more(r"^Mainmenu init$", titles, "the game did not return to the title screen")
        titlescreen.window_shown(run, "no title menu after the party was lost", titlescreen.MENU, since=lost,
                                 name="title")
    else:
        run.fail("unknown case %s" % case)
    run.close()

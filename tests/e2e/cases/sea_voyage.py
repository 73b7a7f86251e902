"""The first voyage from the title screen: a small quick game puts the party at sea; the Help
menu's sailing overview shows the first sailing tip and Return goes through the three tips; Up
and Left held make way in whatever wind blows (the game saved after each hold, until the saved
ship has left its tile); the land button logs the ship's entry point and enters the local map
with one entry; the sail-out button (101) goes back to sea at the landing tile; M opens the
world map and Escape closes it; F5 saves, and F6's "Load game" restores place and heading.
    sea_voyage.py SCALE GAME XCLOSE DATA"""
import time

from sea import at_sea, CREAM

with at_sea("sea voyage") as (run, sea):
    s, w, h = sea.s, sea.w, sea.h
    sea.start_quick_game()

    # The Help title is the fourth run of text along the menu bar (the screen transition into
    # the sea may still cover the bar at first).
    found = {}

    def four_titles(shot):
        runs = found["runs"] = shot.text_runs(2 * s, 10 * s, right=w // 2, gap=4 * s)
        return len(runs) == 4 or "runs of text %s along the bar" % runs
    run.wait_shot("the menu bar's Help title was not found", four_titles, "bar", pause=0.2)
    help_x = sum(found["runs"][3]) // 2

    # The information windows (the sailing tips) stand at the bottom, their middle 74 unscaled
    # pixels above the screen's bottom; their light colour covers much of it.
    tip_rect = (w // 2 - 40 * s, h - 79 * s, 80 * s, 10 * s)

    # "Sailing overview", the Help menu's first row. A click a busy game drops is made again,
    # a few seconds apart.
    asked = {"next": 0.0}

    def tip_shows():
        if run.grab("tip1").share(CREAM, tip_rect) >= 50:
            return True
        if time.monotonic() >= asked["next"]:
            run.click(help_x, 6)
            run.click(help_x, 21 * s)
            run.park()
            asked["next"] = time.monotonic() + 5
        return False
    run.wait("the Help menu's sailing overview showed no tip", tip_shows)

    # The next tip opens where the last one stood, a fraction of a second after it closed: a
    # busy machine's screenshots can miss the gap between them, so each tip is known by its own
    # picture (it has settled when two shots agree), and Return has acted once the place shows
    # anything else.
    for tip in (1, 2, 3):
        run.wait_share("sailing tip %d did not show" % tip, "tip%d" % tip, CREAM, tip_rect, least=50)
        last = {"colours": run.grab().colours(tip_rect)}

        def settled(shot):
            colours = shot.colours(tip_rect)
            same = colours == last["colours"]
            last["colours"] = colours
            return same or "still changing: %s" % shot.describe(tip_rect)
        run.wait_shot("sailing tip %d never came to rest" % tip, settled, "tip%d_again" % tip)
        run.key("Return")

        def closed(shot):
            gone = shot.share(CREAM, tip_rect) < 50 if tip == 3 else shot.colours(tip_rect) != last["colours"]
            return gone or shot.describe(tip_rect)
        run.wait_shot("Return did not close sailing tip %d" % tip, closed, "gone%d" % tip)
    if run.lines("sailing_tip"):
        run.fail("a sailing tip's text is missing from the strings")

    state, ships, x0, y0, heading0, _ = sea.save_as("origin")
    if state != 3 or ships != 1:
        run.fail("the quick game is not at sea: state %s, %s ships" % (state, ships))
    # Up and Left, a second at a time: the ship turns through every heading and makes way; how
    # far a hold gets depends on the machine, so it holds until a save finds the ship moved.
    for leg in range(1, 41):
        run.focus()
        run.xdotool("keydown", "Up", "keydown", "Left")
        time.sleep(1)
        run.xdotool("keyup", "Left", "keyup", "Up")
        _, _, x, y, heading, _ = sea.save_as("leg%d" % leg)
        if abs(x - x0) + abs(y - y0) >= 8:
            break
    else:
        run.fail("the ship made no way: (%s, %s) to (%s, %s)" % (x0, y0, x, y))
    if abs(heading - heading0) <= 1:
        run.fail("Left did not turn the ship")

    sea.sail_out_at(sea.land())

    # M: the world map with the fleet; Escape back to the sea's palette.
    sectors, palettes = run.lines(r"^Sector \("), run.lines(r"^Changing to pal")
    run.key("m")
    run.wait_more(r"^Sector \(", sectors, "M did not open the world map")
    run.key("Escape")
    run.wait_more(r"^Changing to pal", palettes + 1, "Escape did not leave the world map")

    # F5, then "Load game" of that save (its name first in the list): place and heading come back.
    _, _, fx, fy, fheading, _ = sea.save_as("1tern")
    ships_read = run.lines(r"^\tShip count: 1$")
    sea.load_from_window("1tern")
    if run.lines(r"^\tShip count: 1$") <= ships_read:
        run.fail("the load read no ship")
    state, _, rx, ry, rheading, _ = sea.save_as("recheck")
    if state != 3:
        run.fail("the load did not return to sea")
    if (rx, ry, rheading) != (fx, fy, fheading):
        run.fail("loaded at (%s, %s) heading %s, saved (%s, %s) heading %s" % (rx, ry, rheading, fx, fy, fheading))

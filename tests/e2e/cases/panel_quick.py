"""The sailing panel of a small quick game, from the title screen: the vessel's name, the date,
the four labels and the four gauges (crew health at 90 %, morale at 85 % of their bars); B
shows the binoculars (sky above, sea below, the speed hidden), B again the sea map with its
speed.
    panel_quick.py SCALE GAME XCLOSE DATA"""
import e2elib
from sea import at_sea, CREAM, BLUE

with at_sea("panel quick") as (run, sea):
    s, c, h = sea.s, sea.w // 2, sea.h
    sea.start_quick_game()
    sea.wait_bar("health", 88, 92, "crew health")
    sea.wait_bar("morale", 83, 87, "morale")
    # Food and water: their fills, or with nothing aboard the bar's tip, tinted in their colour;
    # the vessel's name and the date at the top centre, the labels beside the bars: text on them.
    shot = run.grab("panel")
    for piece, rect in (("food bar", (c - 141 * s, 49 * s, 143 * s, 2 * s)),
                        ("water bar", (c + s, 49 * s, 143 * s, 2 * s)),
                        ("name", (c - 80 * s, 16 * s, 160 * s, 11 * s)),
                        ("date", (c - 60 * s, 34 * s, 120 * s, 7 * s)),
                        ("labels", (c - 140 * s, 38 * s, 30 * s, 8 * s))):
        if len(shot.colours(rect)) < 2:
            run.fail("nothing drawn where the panel's %s stands" % piece)
    # The readout: the speed figure and its unit stand inside the dial the game tells, and the
    # three keep off the journal button.
    dial = run.wait_place("the game tells no speed dial", kind="dial")
    figure = run.wait_place("the game tells no speed figure", kind="text", text=r"-?\d+\.\d")
    unit = run.wait_place("the game tells no speed unit", kind="text", text="kt")
    journal = run.wait_place("the sailing panel has no journal button", kind="button", ident="toggleJournal")
    for name, rect in (("figure", figure), ("unit", unit)):
        if not e2elib.inside(rect, dial):
            run.fail("the speed %s at %s leaves its dial at %s" % (name, rect, dial))
    for name, rect in (("figure", figure), ("unit", unit), ("dial", dial)):
        if not e2elib.apart(rect, journal):
            run.fail("the speed %s at %s meets the journal button at %s" % (name, rect, journal))
    # The speed figure and its unit under the sea view, written in the light colour (the sea
    # map's water moving beside them is not looked at).
    speed = (c - 106 * s, h // 2 + 113 * s, 20 * s, 17 * s)
    if len(shot.colours(speed)) < 2:
        run.fail("no speed under the sea view")
    written = shot.count(CREAM, speed)
    sea.binoculars(True)
    sea.wait_binoculars("quickview", CREAM, BLUE)
    if run.grab("speed").count(CREAM, speed) == written:
        run.fail("the speed still shows under the binoculars")
    sea.binoculars(False)
    run.wait_shot("B again did not bring the sea map and its speed back",
                  lambda shot: shot.count(CREAM, speed) == written or shot.describe(speed), "speed")

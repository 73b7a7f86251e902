"""The sea save sea_cargo.sav (five aboard, food 150 of 200, drink 400 of 300, the island's
coast 40 tiles ahead, under way) opened from the title screen: the bars measure 75 %, full,
90 % and 85 %; a turn at sea shortens the food bar by about 2 %; B shows the coast's
silhouette above the sea, pauses the fleet (two saves find it in one place) and B again sails
on east from there.
    panel_cargo.py SCALE GAME XCLOSE DATA SEA_SAVES_FOLDER"""
from sea import at_sea, CREAM, BLUE, GREEN

with at_sea("panel cargo", "sea_cargo.sav") as (run, sea):
    s, c = sea.s, sea.w // 2
    full = sea.full_bar()
    sea.wait_bar("water", 100, 100, "water")
    sea.wait_bar("food", 74, 77, "food")
    sea.wait_bar("health", 89, 92, "crew health")
    sea.wait_bar("morale", 84, 87, "morale")
    food0 = sea.bar("food", "food0")
    # A turn passes under way: five eat 3.9 of the 200.
    seen = {}

    def shorter():
        seen["food"] = sea.bar("food", "food1")
        return seen["food"] < food0
    run.wait("no turn at sea shortened the food bar (%d of %d)" % (food0, full), shorter)
    food1 = seen["food"]
    drop = 1000 * (food0 - food1) // full
    if not 5 <= drop <= 30:
        run.fail("the food bar fell by %d per mille, not about 2 %%" % drop)
    if sea.bar("water", "water1") != full:
        run.fail("the water bar is no longer full")

    # B: the coast ahead stands above the horizon in a colour of its own, with its shadow just
    # under the horizon, on the water in colour 1.
    sea.binoculars(True)
    sea.wait_binoculars("coast", CREAM, BLUE)
    cy = sea.horizon()
    run.wait_share("no coast's shadow under the horizon", "shadow", GREEN, (c - 100 * s, cy + 5 * s, 200 * s, 6 * s),
                   least=30)
    (x2, y2), (x, y) = sea.paused_then_sails(6)
    if not (0 < x - x2 < 200 and y == y2):
        run.fail("the fleet did not go on east from where it waited: (%s, %s) to (%s, %s)" % (x2, y2, x, y))

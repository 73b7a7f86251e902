"""A trip out of town 2 driven by the game's own scripts: "Load game" of the party in town 2; the
tavern's chat lists its people (the innkeeper first, the harbour master second: choosing a row
starts that person's conversation); the harbour master, asked about the ale, ungreys the
harbour's schedule button; the schedule's travel button books the season's ship and starts the
trip, whose deck scene names its destination town; Escape, and the arrival there; the game saved
there and loaded again holds less gold than the 500 it had: the fare was charged. No script
error is printed on the way.
    town_trip.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import sys

import e2elib
from town import Town

START_GOLD = 500.0


with e2elib.Run("town trip x%s" % sys.argv[1], hide=r"^\((SpriteManager|SoundManager)\)|^getRootWidget") as run:
    t = Town(run, e2elib.arguments(5))
    t.start(["town2"])
    t.load(0, "title")
    if not run.lines(r"^### CREATE TOWN UI ###$"):
        run.fail("the town save did not open the town")
    if t.treasure() != START_GOLD:
        run.fail("the save did not hold %.2f gold: %.2f" % (START_GOLD, t.treasure()))

    t.tavern_people()
    destination = t.trip()

    # The fare: the gold saved in the other town and read back.
    t.save("trip")
    t.load(1, "window")
    gold = t.treasure()
    if not gold < START_GOLD:
        run.fail("no fare was charged: %.2f gold after the trip" % gold)
    print("the trip to town %s cost %.2f gold" % (destination, START_GOLD - gold))
    t.script_errors()
    run.close()

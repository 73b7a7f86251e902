"""A story game from the title screen to a trip out of town 2, the intro as short as a player can
make it: "New game", "Story", "Begin"; Escape on the finished letter and "yes" to skipping lead
to the character window; the character made, Escape and "yes" end the story; the tutorial's
prompt answered "no" brings the party to town 2. There, driven by the game's own scripts: the
tavern's chat lists its people, the harbour master ungreys the schedule, the booked ship's deck
names its destination and the party arrives there; the gold saved there is less than the gold
saved on entering town 2 (the fare was charged); the journal lists the castaways' task the
town's givers hand over. No script error is printed on the way.
    story_trip.py SCALE GAME XCLOSE DATA"""
import sys

import e2elib
import story
from town import Town

with e2elib.Run("story trip x%s" % sys.argv[1], hide=r"^\((SpriteManager|SoundManager)\)|^getRootWidget") as run:
    t = Town(run, e2elib.arguments(4))
    s, w, h = t.s, t.w, t.h
    story.into_town(run, t)

    # The gold the new party brings into town 2, read back from a save.
    t.save("arrival")
    t.load(0, "window")
    gold = t.treasure()

    t.tavern_people()
    destination = t.trip()
    t.save("trip")
    t.load(1, "window")
    if not t.treasure() < gold:
        run.fail("no fare was charged: %.2f gold before the trip, %.2f after" % (gold, t.treasure()))
    print("the trip to town %s cost %.2f of %.2f gold" % (destination, gold - t.treasure(), gold))

    t.journal("returnsafely")
    t.script_errors()
    run.close()

"""The wolf save (a wolf wandering on the clearing in the party's sight, beside no member):
Shift+E ends the turn, and while the wolf walks its tile of the turn the end-turn button shows
the waiting label; the game tells of the wolf's step before it tells that the label is back
(a step ends the walk of the turn), and then the next turn begins. The wolf does not set off
every turn, and a slow machine may take its screenshot after a short walk is over, so turns
end until one of them is seen waiting for its walk.
    island_waiting.py SCALE GAME XCLOSE DATA SAVE"""
from island import loaded_at_scale

with loaded_at_scale("island waiting", follow="no") as (run, isl):
    run.wait_settled_view("the loaded view never came to rest", "settled", isl.map_rect)
    idle = run.grab("idle")
    for turn in range(24):
        label, steps = isl.watch_ended_turn(idle)
        print("turn %d: waiting label %s, steps while waiting: %s" % (turn, "seen" if label else "not seen", steps))
        if steps and label:
            break
    else:
        run.fail("in twenty-four ended turns none showed the waiting label while the wolf walked")
    run.close()

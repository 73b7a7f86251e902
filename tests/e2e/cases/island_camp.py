"""The camp save: the selected member in a campsite with a hut, its fire lit and its last
firewood, a shower under way. The fire smokes; the end of the turn burns the wood, the fire goes
out with a note, and the smoke stops.
    island_camp.py GAME XCLOSE DATA SAVE"""
import e2elib
from island import Island, CREAM, DARK

with e2elib.Run("island camp", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, e2elib.arguments(4))
    s, h, mx, my = isl.s, isl.h, isl.mx, isl.my
    isl.load()
    isl.wait_map()
    # The campsite stands on the selected member's tile, in the middle of the view. Its smoke
    # rises in dark puffs over the fire: watched until three screenshots have shown puffs and
    # the count has changed three times (a slow game draws fewer frames between two
    # screenshots, never fewer puffs).
    smoke = (mx - 24, my - 40, 48, 48)
    run.watch("no smoke rises over the campsite (dark pixels per screenshot)", [(DARK, smoke)],
              lambda rows: sum(r[0] >= 200 for r in rows) >= 3 and sum(a[0] != b[0] for a, b in zip(rows, rows[1:])) >= 3,
              min_shots=4, name="burning")
    # The end of the turn burns the last firewood (more of it in a shower): the fire goes out
    # with a note in a light window low in the middle of the view, and the smoke thins out
    # until none is left: only the hut's still pixels stay.
    note = (mx - 100 * s, h - 96 * s, 200 * s, 56 * s)
    if run.grab("before_note").share(CREAM, note) > 30:
        run.fail("a light window is open before the turn ends")
    isl.end_turn()
    run.wait_share("no note came up at the end of the turn", "note", CREAM, note, least=50)
    # A thunder flash or its shake may catch one screenshot or two: watched until four of the
    # last six agree.
    run.watch("the smoke goes on after the fire went out (dark pixels per screenshot)", [(DARK, smoke)],
              lambda rows: max([r[0] for r in rows[-6:]].count(v[0]) for v in rows[-6:]) >= 4,
              min_shots=6, name="out_fire")
    run.close()

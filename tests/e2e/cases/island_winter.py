"""The winter save: a snow shower and an empty ship of the party on the sea. Flakes fall across
the view, and the ship lies in the ice without its wave and without bobbing.
    island_winter.py GAME XCLOSE DATA SAVE"""
import e2elib
from island import Island

# The winter palette: its light colour (the menus'), the snowflakes' grey, the middle grey, the
# darkest.
WINTER_LIGHT, SNOW, ICE_GREY, WINTER_DARK = "206,207,203", "179,181,180", "145,148,151", "66,64,60"
with e2elib.Run("island winter", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, e2elib.arguments(4))
    s, h, view_w, mx, my, tile = isl.s, isl.h, isl.view_w, isl.mx, isl.my, isl.tile
    isl.load(light=WINTER_LIGHT)
    # Snow falls slower than rain: the flakes spawned once the save is read take a while to
    # reach the lowest band.
    quarter, band = (h - 32 * s) // 4, 24 * s
    bands = [(SNOW, (0, 16 * s + i * quarter + (quarter - band) // 2, view_w, band)) for i in range(4)]
    least = 40 * s
    run.watch("no snow falls across the view (new flake pixels of four bands, top to bottom)", bands,
              lambda rows: all(sum(1 for r in rows[1:] if r[i] >= least) >= 3 for i in range(4)),
              moved=True, min_shots=4, name="fall")
    # The empty ship lies in the ice seven tiles west of the selected member and one north, the
    # ice drawn around its hull in the middle grey, and holds still: a band of rows across the
    # top edge of its hull keeps its dark pixels (a bobbing hull would move the edge over the
    # hatched ice by up to three rows, dozens of pixels; a flake crossing changes up to twenty).
    sx, sy = mx - 7 * tile, my - tile
    edge = (sx - 29, sy - 55, 28, 8)
    ice = (sx - tile, sy + 3 * tile // 8, 2 * tile, 5 * tile // 8)
    rows = run.watch("", [(WINTER_DARK, edge), (ICE_GREY, ice)], seconds=4, min_shots=4, name="iced")
    hull = [r[0] for r in rows]
    if not (min(hull) >= 100 and max(hull) - min(hull) <= 24 and all(r[1] >= 200 for r in rows)):
        run.fail("the ship does not lie still in the ice: dark pixels across its hull's edge and grey of the ice "
                 "per screenshot %s" % rows)
    run.close()

"""The sea save sea_cargo_winter.sav opened from the title screen: under B the sea is the
silhouette's colour (palette colour 1) and stands still across a save.
    panel_winter.py SCALE GAME XCLOSE DATA SEA_SAVES_FOLDER"""
from sea import at_sea

# Winter's colours 0 (its windows and sky) and 1, and the screen's dark ground around the view.
PAPER, FROST, GROUND = "179,181,180", "206,207,203", "66,64,60"

with at_sea("panel winter", "sea_cargo_winter.sav") as (run, sea):
    sea.light = PAPER
    sea.binoculars(True)
    sea.wait_binoculars("opened", PAPER, FROST)
    # The view opens in blocks of the dark ground: the picture kept is the one without them
    # (a few dark pixels belong to the coast).
    s, cy = sea.s, sea.horizon()
    lens = (sea.w // 2 - 40 * s, cy - 100 * s, 80 * s, 180 * s)
    still = run.wait_count("the binoculars' view did not finish opening", "still", GROUND, lens, below=200 * s * s)
    # Still: across a save (many frames drawn) the sea does not change.
    sea.save_as("w1")
    moved = run.grab("still2").differs(still, sea.sea_rect())
    if moved:
        run.fail("the winter sea moved: %d pixels changed" % moved)

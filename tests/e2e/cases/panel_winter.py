"""The sea save sea_cargo_winter.sav opened from the title screen: under B the sea is the
silhouette's colour (palette colour 1) and stands still across a save.
    panel_winter.py SCALE GAME XCLOSE DATA SEA_SAVES_FOLDER"""
from sea import at_sea

# Winter's colours 0 (its windows and sky) and 1.
PAPER, FROST = "179,181,180", "206,207,203"

with at_sea("panel winter", "sea_cargo_winter.sav") as (run, sea):
    sea.light = PAPER
    run.key("b")
    still = sea.wait_binoculars("still", PAPER, FROST)
    # Still: across a save (many frames drawn) the sea does not change.
    sea.save_as("w1")
    moved = run.grab("still2").differs(still, sea.sea_rect())
    if moved:
        run.fail("the winter sea moved: %d pixels changed" % moved)

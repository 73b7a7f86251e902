"""The sea save sea_edge.sav, the ship sailing south two rows above the world's last row,
opened from the title screen: the message box of the turn at the edge shows and its button
closes it; B pauses the fleet and B again lets it sail on.
    sea_edge.py SCALE GAME XCLOSE DATA SEA_SAVES_FOLDER"""
from sea import at_sea, CREAM

with at_sea("sea edge", "sea_edge.sav") as (run, sea):
    s, w, h = sea.s, sea.w, sea.h
    # The message box in the screen's bottom third; its light colour covers much of its middle.
    box = (w // 2 - 40 * s, h * 5 // 6 - 25 * s, 80 * s, 10 * s)
    run.wait_share("no message box at the map's edge", "edgebox", CREAM, box, least=50)
    # Its button closes it.
    run.click_until_shot(w // 2, h * 5 // 6 + 30 * s, "the message box stayed",
                         lambda shot: shot.share(CREAM, box) < 50 or shot.describe(box), "nobox")
    run.park()
    sea.binoculars(True)
    sea.paused_then_sails(20)

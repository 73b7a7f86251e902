"""The sea save sea_shore.sav (the party of two aboard its ship lying five tiles south of the
fixture island) opened from the title screen: the land button enters the local map around the
ship, with the island's shore in view, and the sail-out button goes back to sea at the landing
tile.
    sea_ashore.py SCALE GAME XCLOSE DATA SEA_SAVES_FOLDER"""
from sea import at_sea, GREEN

with at_sea("sea ashore", "sea_shore.sav") as (run, sea):
    s = sea.s
    entry = sea.land()
    # The local map around the landing: the ship in the middle of the view, the island's shore
    # a few tiles north. (Walking ashore waits for disembarking, which the local map does not
    # offer yet: its context menu's row does nothing.)
    run.wait_shot("no land within six tiles of the landing at %s" % (entry,),
                  lambda shot: shot.nearest_tile(GREEN, sea.view_w // 2, sea.h // 2, 32 * s, 6) is not None, "map")
    sea.sail_out_at(entry)

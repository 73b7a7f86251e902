"""The ship save: the selected member aboard a ship off the west shore, a temple and the village
ashore nearby. Temple and village stand on their tiles, the ship bobs with its flag flying, and
a click on the sea sails it there with a wake.
    island_ship.py GAME XCLOSE DATA SAVE"""
import threading

import e2elib
from island import Island, CREAM, GREEN

with e2elib.Run("island ship", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    # The view stays put: the ship sails across it.
    isl = Island(run, e2elib.arguments(4), follow="no")
    s, mx, my, tile = isl.s, isl.mx, isl.my, isl.tile
    isl.load()
    isl.wait_map()
    # The temple four tiles east of the ship and the village two east and two south stand on
    # their tiles: their walls and roofs cover what would be land (a bare tile of the island
    # beside them is nearly all green).
    shot = run.wait_share("the island's land is not in view", "bare", GREEN, isl.tile_rect(6, 2), least=80)
    temple, village = isl.tile_rect(4, 0), isl.tile_rect(2, 2)
    if not (shot.share(GREEN, temple) <= 25 and shot.share(CREAM, temple) >= 15):
        run.fail("no temple on its tile: %s" % shot.describe(temple))
    if not (shot.share(GREEN, village) <= 25 and shot.share(CREAM, village) >= 40):
        run.fail("no village on its tile: %s" % shot.describe(village))

    # The ship bobs on its wave: the top edge of its sail rises and falls by up to three pixels
    # (a band of rows across it holds more or less of the sail's colour), watched until it has
    # gone that far; its flag flies at the mast in every screenshot.
    sail_band = (mx - 20, my - 52, 40, 8)
    flag = (mx + 6, my - 62, 4 * s, 5 * s)
    rows = run.watch("the ship does not bob (sail band and flag per screenshot)", [(CREAM, sail_band), (CREAM, flag)],
                     lambda rows: max(r[0] for r in rows) - min(r[0] for r in rows) >= 40, min_shots=4, name="afloat")
    if any(r[1] == 0 for r in rows):
        run.fail("the ship's flag is missing in a screenshot: sail band and flag per screenshot %s" % rows)

    # A click on the sea three tiles west sails the ship there, leaving a wake: white drops
    # spread over the water south of its way while it sails, where the calm sea had none.
    wake = (mx - 4 * tile, my + 36, 4 * tile + tile // 2, 44)
    calm = run.grab("calm_water").count(CREAM, wake)
    seen = {}

    def watch_wake():
        try:
            seen["rows"] = run.watch("the ship left no wake (white pixels south of its way, %d on the calm sea)" % calm,
                                     [(CREAM, wake)], lambda rows: sum(r[0] - calm >= 40 for r in rows) >= 3,
                                     name="wake")
        except e2elib.Failed as failed:
            seen["failed"] = failed
    watcher = threading.Thread(target=watch_wake)
    watcher.start()
    run.click_for(mx - 3 * tile, my, r"Path consists of", "a click on the sea set no course")
    run.park()
    watcher.join()
    if "failed" in seen:
        raise seen["failed"]
    # It lies three tiles west now.
    there = isl.member_rect(mx - 3 * tile, my + tile // 2)
    run.wait_share("the ship did not arrive three tiles west", "arrived", CREAM, there, least=20)
    run.close()

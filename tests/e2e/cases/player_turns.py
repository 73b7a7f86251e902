"""The island's save: the member walks, the turn ends: the land seen at the load stays drawn
(the village on the west side with it) instead of going black; so it does again after the
game's own save of the walked island is loaded back.
    player_turns.py SCALE GAME XCLOSE DATA SAVE"""
import os

from island import loaded_at_scale, CREAM, BLUE, GREEN

with loaded_at_scale("player turns", follow="no") as (run, isl):
    s = isl.s
    w, h, mx, my, tile = isl.w, isl.h, isl.mx, isl.my, isl.tile
    # The view: the island with the village on its west shore and the sea around it, all seen
    # at the load.
    west = (0, 16 * s, isl.view_w, h - 40 * s)

    def still_seen(what, before, name):
        """Waits until the sea and the land take as much of the view as in BEFORE, give or
        take 5 per cent: the seen land did not go dark."""
        def test(shot):
            shares = [(c, before.share(c, west), shot.share(c, west)) for c in (GREEN, BLUE)]
            return all(after >= was - 5 for _, was, after in shares) or \
                "; ".join("%s from %d to %d per cent" % s_ for s_ in shares)
        return run.wait_shot(what, test, name)

    west_before = run.grab("west_before")
    # A walk of two tiles south, then the end of the turn.
    before_walk = run.grab("before_walk")
    run.click_for(mx, my + 2 * tile, r"Path consists of", "a click two tiles south started no walk")
    run.park()
    run.wait_change("the member did not walk", before_walk, "walked", isl.member_rect(mx, my + 2 * tile))
    isl.end_turn()
    still_seen("the seen land went dark at the end of the turn", west_before, "west_after")

    # The game's own save of the walked island ("File", "Save game", the new row, a name), then
    # loaded back ("File", "Load game", its row). Windows stand centred in the view left of the
    # side panel, their corners on even pixels.
    file_x = isl.menu_titles()[0]

    def centred(width, height):
        return (isl.view_w - width) // 4 * 2, (h - height) // 4 * 2
    sx, sy = centred(240 * s, 196 * s)
    isl.choose_bar_row(file_x, 0)
    run.wait_share("the save window did not open", "savewnd", CREAM, (sx, sy, 240 * s, 196 * s), least=30)
    run.click(sx + 12 * s + 40, sy + 24 * s + 6 * s)
    run.click(sx + 62 * s, sy + 177 * s)
    nx, ny = centred(220 * s, 96 * s)
    run.wait_share("the new-save window did not open", "newsave", CREAM, (nx, ny, 220 * s, 96 * s), least=30)
    run.type("walked", delay=100)
    run.click_for(nx + 57 * s, ny + 77 * s, r"^Game saved!$", "the game was not saved")
    if not os.path.isfile(run.path("data/savegames/walked.sav")):
        run.fail("no walked.sav was written")
    run.park()
    isl.choose_bar_row(file_x, 1)
    run.wait_share("the load window did not open", "loadagain", CREAM, (sx, sy, 240 * s, 196 * s), least=30)
    run.click(sx + 12 * s + 40, sy + 24 * s + 6 * s + isl.rows)
    run.click_for(sx + 62 * s, sy + 177 * s, r"^Game restored!$", "the walked save was not loaded")
    run.park()
    loaded = run.wait_shot("the loaded save shows no seen land",
                           lambda shot: (shot.share(GREEN, west) >= 5 and shot.share(BLUE, west) >= 5) or
                           shot.describe(west), "west_loaded")
    isl.end_turn()
    still_seen("the land seen in the saved game went dark at the end of the turn", loaded, "west_next")

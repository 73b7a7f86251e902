"""The island's save: the member walks, the turn ends: the land seen at the load stays drawn
(the village on the west side with it) instead of going black; so it does again after the
game's own save of the walked island is loaded back.
    player_turns.py SCALE GAME XCLOSE DATA SAVE"""
import os

from island import loaded_at_scale, BLUE, GREEN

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
    # loaded back ("File", "Load game", its row), each window and button where the game reports
    # it.
    file_x = isl.menu_titles()[0]
    since = run.mark()
    isl.open_from_bar(file_x, "Save game", "File -> Save game opened no save window", ident="saveWnd")
    if not os.path.isfile(run.save_in_window("walked", since)):
        run.fail("no walked.sav was written")
    run.park()
    since = run.mark()
    isl.open_from_bar(file_x, "Load game", "File -> Load game opened no load window", ident="loadWnd")
    run.load_in_window("walked.sav", what="the walked save was not loaded", since=since)
    loaded = run.wait_shot("the loaded save shows no seen land",
                           lambda shot: (shot.share(GREEN, west) >= 5 and shot.share(BLUE, west) >= 5) or
                           shot.describe(west), "west_loaded")
    isl.end_turn()
    still_seen("the land seen in the saved game went dark at the end of the turn", loaded, "west_next")

"""A small quick game played to its end: the generator's steps are logged in order, the finished
world fires its transition and the party sets sail; the scratch folder then holds the world's
files, every sector image of the 8 x 8 small world 192 x 128 by its PNG header. With "map" as
the first argument the run goes on at sea: View -> World map, key 3, and Escape back to the
sea's palette.
    menu_quick_game_world.py [map] GAME XCLOSE DATA"""
import os
import struct
import sys

import e2elib
from sea import WORLD_MADE
from titlescreen import Title, S

with_map = len(sys.argv) > 1 and sys.argv[1] == "map"
if with_map:
    del sys.argv[1]
game, xclose, data, _ = e2elib.arguments(3)
with e2elib.Run("menu quick_game_map" if with_map else "menu quick_game_world") as run:
    run.xclose = xclose
    title = Title(run, game, data)
    title.open_game_type()
    title.open_quick_game()
    title.start_quick_game()
    run.wait_line("NEW_GAME_NOISE_GENERATED", "the quick game's world was not generated", limit=300)
    out = run.output()
    at = 0
    for line in ("iter 0 done!", "iter 1 done!", "iter 2 done!", "iter 3 done!", "iter 4 done!",
                 "World generation completed!", "FIRE TRANSITION...", "NEW_GAME_NOISE_GENERATED"):
        found = out.find(line, at)
        if found < 0:
            run.fail('"%s" missing or out of order' % line)
        at = found
    # The quick game starts on the new world and the game keeps running at sea.
    run.wait("a quick game started after the transition", lambda: "startNewGame" in run.output()[at:])
    current = run.path("data/savegames/current")
    if not os.path.isfile(os.path.join(current, "meta.sav")):
        run.fail("no meta.sav")
    for y in range(8):
        for x in range(8):
            name = os.path.join(current, "m_%d_%d.png" % (x, y))
            if not os.path.isfile(name):
                run.fail("no m_%d_%d.png" % (x, y))
            head = open(name, "rb").read(24)
            size = struct.unpack(">II", head[16:24]) if len(head) == 24 else None
            if size != (192, 128):
                run.fail("m_%d_%d.png is %s" % (x, y, size))
    if os.path.exists(os.path.join(current, "m_8_0.png")):
        run.fail("a sector image past the small world")

    if with_map:
        # The world's transition uncovers the sea first: the bar's titles are read once it has.
        run.wait_uncovered(0, "the sea was not uncovered after the world's transition", WORLD_MADE)
        # The View menu's title is the third run of text along the menu bar.
        def titles(shot):
            return shot.text_runs(2 * S, 10 * S, gap=4 * S)
        found = {}

        # Until two screenshots in a row agree on them: the bar is drawn whole.
        def bar_shows(shot):
            runs = titles(shot)
            steady = runs == found.get("runs")
            found["runs"] = runs
            return (steady and len(runs) >= 4) or "runs of text %s along the bar" % runs
        run.wait_shot("the menu bar's titles did not show", bar_shows, "bar", pause=0.3)
        view_x = sum(found["runs"][2]) // 2
        sectors = run.lines(r"^Sector \(")
        palettes = run.lines(r"^Changing to pal")
        # The title opens the menu below the bar; its first row, "World map", 21 units down.
        before = run.grab("no_view_menu")
        run.click(view_x, 6)
        run.wait_change("the View menu did not open", before, "view_menu", (view_x - 10, 14 * S, 60 * S, 13 * S),
                        least=20 * S)
        run.click_for(view_x, 21 * S, r"^Sector \(", "the View menu's first row opened no world map")
        # The small world's sectors stay undiscovered at sea: the map is their hatching.
        sectors = run.lines(r"^Sector \(")
        run.key("3")
        run.wait_more(r"^Sector \(", sectors, "key 3 read no sectors")
        run.key("Escape")
        run.wait_more(r"^Changing to pal", palettes + 1, "Escape did not leave the world map")
        # The map's own palette is 4; closing switches back to the one of the sea.
        run.wait("the sea's palette came back", lambda: run.last_line(r"^Changing to pal") != "Changing to pal 4",
                 seen=lambda: run.last_line(r"^Changing to pal"))
        if not run.running():
            run.fail("the game ended after the world map")
    run.close()

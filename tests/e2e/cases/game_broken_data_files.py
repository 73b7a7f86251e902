"""The game started with the title menu's layout, a font and the string table turned to random
bytes: one line refuses each, one tells of the missing title menu, and the game shows and
closes all the same.
    game_broken_data_files.py GAME XCLOSE DATA"""
import os

from startup import Startup, expect_once

FILES = ("interfaces/newgame.gui", "gui/fonts/normal.dat", "localization/en/strings.dat")


def breaks(data):
    for name in FILES:
        with open(os.path.join(data, name), "wb") as f:
            f.write(os.urandom(2000))


with Startup("broken_data_files", breaks, ready=r"^Mainmenu: no title menu") as (run, size):
    for name in FILES:
        expect_once(run, r"data/%s.*is not text" % name.replace(".", r"\."), "refusing data/" + name)
    expect_once(run, r"^Mainmenu: no title menu", "the missing title menu")

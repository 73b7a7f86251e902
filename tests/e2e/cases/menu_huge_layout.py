"""The title menu's window as wide and tall as a layout number goes: held to what a screen can
show, it covers the screen and still closes at once.
    menu_huge_layout.py GAME XCLOSE DATA"""
import re

import e2elib
from titlescreen import Title

game, xclose, data, _ = e2elib.arguments(3)
with e2elib.Run("menu huge_layout") as run:
    run.xclose = xclose
    title = Title(run, game, data)
    layout = run.path("data/interfaces/newgame.gui")
    text = open(layout).read()
    open(layout, "w").write(re.sub(r"^(\s*)(width|height) .*$", r"\1\2 2147483647", text, flags=re.M))
    title.start()
    title.wait_menu()
    run.close()

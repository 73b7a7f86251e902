"""The title screen: the curtain opens on the menu, the chimney smokes, Exit ends the game and
the settings are written back.
    menu_title.py GAME XCLOSE DATA"""
import os
import time

import e2elib
from titlescreen import Title, CREAM, S

game, xclose, data, _ = e2elib.arguments(3)
with e2elib.Run("menu title") as run:
    run.xclose = xclose
    title = Title(run, game, data)
    started = time.monotonic()
    title.start()
    if (title.w, title.h) != (1280, 720):
        run.fail("window is %dx%d" % (title.w, title.h))
    # The curtain takes about 3.4 s of game time: a screenshot within 2 s of the start shows no
    # menu. On a crowded machine the shot itself may come later, and then it tells nothing.
    early = run.grab("early")
    in_time = time.monotonic() - started < 2
    # The menu's window, where the game reports it, is not yet to be seen in the early shot.
    menu = title.wait_menu()
    if not in_time:
        print("note: the early screenshot came too late to see the curtain")
    elif early.share(CREAM, menu) >= 40:
        run.fail("the menu at %s showed before the curtain opened" % (menu,))
    # The chimney at the left of the town picture smokes: the air above it changes. At 1280 x
    # 720 the picture starts at (-320, -196) and the chimney stands at (275, 380) of it.
    cx, cy = -320 + 275 * S, -196 + 380 * S
    smoke = (cx - 30 * S, cy - 80 * S, 60 * S, 80 * S)
    before = run.grab("smoke1")
    run.wait_change("no smoke rises above the chimney", before, "smoke2", smoke, least=21)
    title.exit()
    if not os.path.getsize(title.conf):
        run.fail("the settings were not written back")

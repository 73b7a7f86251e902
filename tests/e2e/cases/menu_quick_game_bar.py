"""A large quick game, whose work takes a few seconds: the bar under "Generating world" grows
from one screenshot to the next while the window takes mouse moves, and a close request ends
the game at once (the workers are stopped and joined).
    menu_quick_game_bar.py GAME XCLOSE DATA"""
import random

import e2elib
from titlescreen import Title, S

game, xclose, data, _ = e2elib.arguments(3)
with e2elib.Run("menu quick_game_bar") as run:
    run.xclose = xclose
    title = Title(run, game, data)
    title.open_game_type()
    title.open_quick_game()
    # The size "Large", then Start.
    run.click_place("the quick-game window offers no Large", kind="row", owner="quickGameWnd", text="Large")
    title.start_quick_game()
    # The noise of a large world is announced once it is made, which takes a slow machine long.
    run.wait_line("Generating noise", "no world generation after Start", limit=300)
    # The bar: 283 * s pixels wide when full, 2 * s high, 22 * s above the bottom, filled from
    # its left end in one colour. Two screenshots in a row whose bars share their colour, the
    # later one longer (an earlier one may still show the title screen's bottom row).
    w, h = title.w, title.h
    bar = (w // 2 + 6 * S - 283 * S // 2, h - 22 * S + 1, 283 * S, 1)
    last = [run.grab("bar1").run_length(bar)]

    def grown():
        # The window goes on taking input between the screenshots.
        run.move(w // 2 + random.randrange(50), h // 2)
        now = run.grab("bar2").run_length(bar)
        before, last[0] = last[0], now
        return now[1] == before[1] and before[0] < now[0] and before[0] < 283 * S
    run.wait("the bar grew between two screenshots", grown, pause=0.05, seen=lambda: "the bar at %s" % (last[0],))
    run.close()

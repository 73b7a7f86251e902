"""The ship save's temple: the member sails to the shore and steps ashore beside it (as in
island_leave.py's ship case); the temple's menu row "Enter" starts the search; at the end of
the next turn the search finds its treasure, or meets a trap whose question is answered "No"
(clicked where the game says its button stands), which stops that member's search. Either way
the searcher walks back out onto the tile it entered from, as the game's arrival line tells.
    island_temple.py SCALE GAME XCLOSE DATA SAVE"""
import re
import sys

import e2elib
from island import Island

scale = int(sys.argv.pop(1))
with e2elib.Run("island temple %d" % scale, hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, e2elib.arguments(4), scale=scale, follow="no")
    mx, my, tile = isl.mx, isl.my, isl.tile
    isl.load()
    before = isl.wait_map()
    run.park()
    ax, ay = isl.sail_ashore(before)
    # The tile the member stepped ashore onto, beside the temple: the search starts from it.
    ashore = tuple(int(v) for v in re.findall(r"\((\d+), (\d+)\)", run.last_line(r"^Member \d+ left the ship for "))[0])
    # The temple east of the member: a new turn first (the landing may have spent the moves),
    # then its menu's last row, "Enter".
    isl.end_turn()
    isl.open_menu(ax + tile, ay)
    isl.choose_row(isl.menu_rows - 1, 6)
    found = r"^(Found the treasure|Obstacle encountered!)"
    back = r"^Member arrived at \((\d+), (\d+)\): arrival 0, target -1$"
    walked = run.lines(back)
    asked = run.mark()
    isl.end_turn()
    run.wait_line(found, "the search neither found the treasure nor met a trap")
    print("search: %s" % run.last_line(found))
    if run.last_line(found) == "Obstacle encountered!":
        # The trap's question: its "No" stops the search. A "No" the game did not take (the
        # end of the turn still settling) is clicked again.
        run.wait_place("the trap's question did not show", kind="button", text="No", since=asked)
        question = run.places(kind="button", text="No", since=asked)[-1]
        x, y, w, h = question[3]
        run.click_for(x + w // 2, y + h // 2, r"^Member \d+ stopped action state 7$",
                      "the trap's No did not stop the search")
        run.park()
    run.wait_more(back, walked, "the searcher did not walk back out of the temple")
    out = tuple(int(v) for v in re.findall(back, run.output(), re.M)[-1])
    if out != ashore:
        run.fail("the searcher came out at %s, not onto the tile it entered from, %s" % (out, ashore))
    run.close()

"""The ship save's temple: the member sails to the shore and steps ashore beside it (as in
island_leave.py's ship case); the temple's menu row "Enter" starts the search; at the end of
the next turn the search finds its treasure, or meets a trap whose question is answered "No",
which stops that member's search: the searcher walks back.
    island_temple.py SCALE GAME XCLOSE DATA SAVE"""
import sys

import e2elib
from island import Island

scale = int(sys.argv.pop(1))
with e2elib.Run("island temple %d" % scale, hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, e2elib.arguments(4), scale=scale, follow="no")
    mx, my, tile = isl.mx, isl.my, isl.tile
    least = 50 * scale * scale
    isl.load()
    before = isl.wait_map()
    run.park()
    ax, ay = isl.sail_ashore(before)
    # The temple east of the member: a new turn first (the landing may have spent the moves),
    # then its menu's last row, "Enter".
    isl.end_turn()
    isl.open_menu(ax + tile, ay)
    isl.choose_row(isl.menu_rows - 1, 6)
    found = r"^(Found the treasure|Obstacle encountered!)"
    before_question = run.grab("before_question")
    isl.end_turn()
    run.wait_line(found, "the search neither found the treasure nor met a trap")
    print("search: %s" % run.last_line(found))
    if run.last_line(found) == "Obstacle encountered!":
        # The trap's question stands in the bottom third, its "No" right of the middle of its
        # last row: "No" stops the search and the searcher walks back to the tile beside the
        # temple.
        w, h, s = isl.w, isl.h, scale
        bottom = (0, h // 2, w, h // 2)
        box = {}

        def question(shot):
            box["b"] = b = before_question.box(shot, bottom, 40 * s)
            return (b is not None and b[2] >= 200 * s and b[3] >= 40 * s) or "changed: %s" % (b,)
        run.wait_shot("the trap's question did not show", question, "question")
        bx, by, bw, bh = box["b"]
        left = run.grab("question_open")
        run.click(bx + bw // 2 + 2 * s + 40 * s, by + bh - 13 * s + 9 * s)
        run.park()
        run.wait_change("the searcher did not walk back beside the temple", left, "walked_back",
                        isl.member_rect(ax, ay), least=least)
    run.close()

"""The tutorial save with the guide outside the starting camp opened from "Load game": the
context menu's way out of the camp leaves it, the guide sets off along its route, and the member
stepping after it with the keypad (ending turns when its moves run out) reaches the guide, who
then leads on.
    tutorial_follow.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import os
import re

import e2elib
from island import HIDE, Island

STEP = r"^Tutorial: the member steps onto \d+, \d+ \(-?\d+ moves left\)$"
ORDER = r"^\tto \d+, \d+$"
LEADS = r"^Tutorial: the guide leads on to \d+, \d+$"
# Keypad keys by the step's direction (dx, dy).
KEYS = {(-1, -1): "KP_7", (0, -1): "KP_8", (1, -1): "KP_9", (-1, 0): "KP_4", (1, 0): "KP_6",
        (-1, 1): "KP_1", (0, 1): "KP_2", (1, 1): "KP_3"}

scale, game, xclose, data, saves, _ = e2elib.arguments(5)
s = int(scale)
with e2elib.Run("tutorial follow scale %d" % s, hide=HIDE) as run:
    isl = Island(run, [game, xclose, data, os.path.join(saves, "tut_outside.sav"), []], scale=s)
    isl.load()
    run.park()
    # The loaded view has the starting camp's tile (10, 29) in its middle, unless the island's
    # left edge holds the view back.
    left = max(0, (10 * 32 + 16) * s - isl.view_w // 2)
    top = max(0, (29 * 32 + 16) * s - isl.h // 2)
    x, y = (10 * 32 + 16) * s - left, (28 * 32 + 16) * s - top
    # The way out onto the tile north of the camp. A screenshot caught while the frame is drawn
    # can hide the menu from the look for it: the menu is closed and asked for once more.
    for attempt in range(2):
        try:
            isl.open_menu(x, y)
            isl.choose_row(1, 8)
            break
        except e2elib.Failed:
            if attempt or run.lines(r"^handleContextAction = "):
                raise
            run.key("Escape")
            run.park()
    run.wait_line(ORDER, "the guide did not set off along its route")
    goal = tuple(int(v) for v in re.findall(r"-?\d+", run.last_line(ORDER)))

    def where():
        """The member's tile and moves after its last step; out of the camp, the tile north of it."""
        if not run.lines(STEP):
            return (10, 28), 1
        tx, ty, moves = (int(v) for v in re.findall(r"-?\d+", run.last_line(STEP)))
        return (tx, ty), moves

    def end_turn():
        """The end-turn button, until the turn has ended (the guide spends no energy: one line)."""
        turns = run.lines(r"^Energy used on this turn")
        run.click_until(isl.w - 96 * s + 77 * s // 2, isl.h - 16 * s + 15 * s // 2, r"^Logic::updateAI$",
                        "the end-turn button did not end the turn")
        run.wait_more(r"^Energy used on this turn", turns, "the turn did not end")
        run.park()

    # One keypad step at a time toward the guide's tile, until the member stops beside the guide
    # and the guide leads on; a member out of moves short of it ends its turn.
    for _ in range(40):
        if run.lines(LEADS):
            break
        (tx, ty), moves = where()
        if moves <= 0:
            end_turn()
        steps = run.lines(STEP)
        key = KEYS.get(((goal[0] > tx) - (goal[0] < tx), (goal[1] > ty) - (goal[1] < ty)))
        if key is None:
            run.wait_line(LEADS, "the guide did not lead on with the member on its tile")
            break
        run.key(key)
        run.wait_more(STEP, steps, "%s did not step the member toward the guide" % key)
    run.wait_line(LEADS, "the guide did not lead on once the member stood beside it")
    run.close()

"""The tutorial save with the guide outside the starting camp opened from "Load game": the
context menu's way out of the camp leaves it, the guide sets off along its route, and the member
stepping after it with the keypad (ending turns when its moves run out) reaches the guide, who
then leads on.
    tutorial_follow.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import os

import e2elib
import tutorial
from island import HIDE, Island

scale, game, xclose, data, saves, _ = e2elib.arguments(5)
s = int(scale)
with e2elib.Run("tutorial follow scale %d" % s, hide=HIDE) as run:
    isl = Island(run, [game, xclose, data, os.path.join(saves, "tut_outside.sav"), []], scale=s)
    isl.load()
    run.park()
    tutorial.leave_camp(run, isl)
    tutorial.follow_guide(run, isl)
    run.close()

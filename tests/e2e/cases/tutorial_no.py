"""The tutorial save of a new run opened from "Load game": the guide's dialogs, the story page
closed by its button, the prompt; its "no" ends the tutorial and the game enters town 2.
    tutorial_no.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import e2elib
import tutorial
from tutorial import HIDE, Tutorial

scale, *rest = e2elib.arguments(5)
with e2elib.Run("tutorial no scale %s" % scale, hide=HIDE) as run:
    tut = Tutorial(run, "tut_start", scale, rest)
    tut.load()
    # The page comes after the two dialogs; its button is clicked until the prompt follows it.
    tutorial.decline(run)
    run.close()

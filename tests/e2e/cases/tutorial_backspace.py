"""The tutorial save with the guide outside the starting camp opened from "Load game": a
released BackSpace ends the tutorial and the game enters town 2.
    tutorial_backspace.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import e2elib
from tutorial import HIDE, Tutorial

scale, *rest = e2elib.arguments(5)
with e2elib.Run("tutorial backspace scale %s" % scale, hide=HIDE) as run:
    tut = Tutorial(run, "tut_outside", scale, rest)
    tut.load()
    run.key("BackSpace")
    tut.wait_town("BackSpace")
    run.close()

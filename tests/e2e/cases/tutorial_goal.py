"""The tutorial save with the member a step west of the goal opened from "Load game": keypad 6
steps onto the goal, the guide comes, the last page is closed by its button, and the game goes
on in town 2.
    tutorial_goal.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import e2elib
import tutorial
from tutorial import FINISHED, GOAL, HIDE, Tutorial

scale, *rest = e2elib.arguments(5)
with e2elib.Run("tutorial goal scale %s" % scale, hide=HIDE) as run:
    tut = Tutorial(run, "tut_goal", scale, rest)
    tut.load()
    # A key a busy game drops is pressed again, as a player would.
    before = run.lines(GOAL)
    state = {"tries": 0}

    def stepped():
        if run.lines(GOAL) > before:
            return True
        state["tries"] += 1
        if state["tries"] % 50 == 1:
            run.key("KP_6")
        return False
    run.wait("keypad 6 did not bring the member onto the goal", stepped)
    # The goal closes the HUD; the last page comes once the guide has spoken.
    run.wait_line(r"^Tutorial: story page tut_text_2$", "the guide at the goal led to no last page")
    tutorial.close_page(run, tutorial.page_mark(run, "tut_text_2"), FINISHED, "the last page did not end the tutorial")
    tut.wait_town("the goal")
    run.close()

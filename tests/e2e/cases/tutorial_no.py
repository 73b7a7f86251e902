"""The tutorial save of a new run opened from "Load game": the guide's dialogs, the story page
closed by its button, the prompt; its "no" ends the tutorial and the game enters town 2.
    tutorial_no.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import e2elib
from tutorial import HIDE, PROMPT, Tutorial

scale, *rest = e2elib.arguments(5)
with e2elib.Run("tutorial no scale %s" % scale, hide=HIDE) as run:
    tut = Tutorial(run, "tut_start", scale, rest)
    tut.load()
    # The page comes after the two dialogs; its button is clicked until the prompt follows it.
    run.wait_line(r"^Tutorial: story page tut_text_1$", "the guide's dialogs led to no story page")
    run.click_until(*tut.story_close(hud=True), PROMPT, "the story page did not lead to the prompt", every=2.0)
    run.click_until(*tut.prompt_no(), r"^Tutorial::finish\(\)$", "the prompt's no did not end the tutorial")
    tut.wait_town("no")
    run.close()

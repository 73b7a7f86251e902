"""The tutorial saves' steps for the tutorial cases: the game started on a copy of data/ with
one tutorial save (written by make_tutorial), at 1280 x 720 and scale 1 or 2, the save opened
from the title screen's "Load game" as a player would, and the places the tutorial's windows
take on that screen.
    case.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import os

import e2elib
import titlescreen

HIDE = r"^\((SpriteManager|SoundManager)\)"
# The game's lines that mark the tutorial's turns.
PROMPT = r"^Tutorial: asking whether to play$"
GOAL = r"^Tutorial: the member reached the goal$"
FINISHED = r"^Tutorial::finish\(\)$"
TOWN = r"^### CREATE TOWN UI ###$"


def even(v):
    return v - v % 2 if v >= 0 else -((-v) - (-v) % 2)


def free_width(w, s, hud):
    """The width windows are centred in: beside the side panel (97 units) while the HUD stands."""
    return w - 97 * s if hud else w


def story_close(w, h, s, hud):
    """The story page's close button on a W x H window (it shows once the page has typed its
    text)."""
    t = h // 3
    x = even((free_width(w, s, hud) - 260 * s) // 2)
    top = even(t // 2 + 2 * t - 42 * s) - 15 * s
    return x + 221 * s + 16 * s, top + 67 * s + 16 * s


def prompt_no(w, h, s, hud=True):
    """The play prompt's "no" button on a W x H window, with the HUD standing or not."""
    x = even((free_width(w, s, hud) - 230 * s) // 2)
    return x + 115 * s + 2 * s + 40 * s, h - 29 * s


def decline(run, w, h, s, hud=True):
    """From the tutorial's start: the guide's dialogs, the story page closed by its button, the
    prompt answered "no"; the tutorial ends and the game enters town 2. HUD: whether the side
    panel stands (a new game's tutorial shows it only later, a save keeps it)."""
    run.wait_line(r"^Tutorial: story page tut_text_1$", "the guide's dialogs led to no story page")
    run.click_until(*story_close(w, h, s, hud), PROMPT, "the story page did not lead to the prompt", every=2.0)
    run.grab("tutorial_prompt")
    run.click_until(*prompt_no(w, h, s, hud), FINISHED, "the prompt's no did not end the tutorial")
    run.wait_line(TOWN, "no: town 2 was not entered")


class Tutorial:
    """One tutorial run at a scale: the game's window 1280 x 720, the side panel 97 units wide."""

    def __init__(self, run, save, scale, args):
        game, xclose, data, saves, _ = args
        self.run, self.game, self.s = run, game, int(scale)
        run.xclose = xclose
        run.copy_data(data, saves=[os.path.join(saves, save + ".sav")])
        s = run.scale = self.s
        run.write_conf(fullscreen="no", width=1280, height=720, scale=s, fpslimit="yes", lang="en", music="no",
                       sfx="no", notifications="yes", welcomeshown="yes", viewfollow="yes", mousemapscroll="no",
                       mouseinvscroll="yes", scrollspeed=4, warmcolors="no", pal=0)
        self.w, self.h = 1280, 720
        run.parking = (self.w - 40, self.h // 2)

    def load(self):
        """Opens the save through "Load game"; the tutorial takes it up again."""
        titlescreen.load_save(self.run, self.game, self.s)
        if not self.run.lines(r"^tutorial deserialize\.\.\.$"):
            self.run.fail("the save's tutorial section was not read")

    def story_close(self, hud):
        return story_close(self.w, self.h, self.s, hud)

    def prompt_no(self):
        return prompt_no(self.w, self.h, self.s, True)

    def wait_town(self, what):
        """The tutorial has ended and the real game has entered town 2."""
        self.run.wait_line(FINISHED, what)
        self.run.wait_line(TOWN, "%s: town 2 was not entered" % what)

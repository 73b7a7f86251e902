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

    def free_width(self, hud):
        """The width windows are centred in: beside the side panel while the HUD stands."""
        return self.w - 97 * self.s if hud else self.w

    def story_close(self, hud):
        """The story page's close button (it shows once the page has typed its text)."""
        s, t = self.s, self.h // 3
        x = even((self.free_width(hud) - 260 * s) // 2)
        top = even(t // 2 + 2 * t - 42 * s) - 15 * s
        return x + 221 * s + 16 * s, top + 67 * s + 16 * s

    def prompt_no(self):
        """The play prompt's "no" button, with the HUD standing."""
        s = self.s
        x = even((self.free_width(True) - 230 * s) // 2)
        return x + 115 * s + 2 * s + 40 * s, self.h - 29 * s

    def wait_town(self, what):
        """The tutorial has ended and the real game has entered town 2."""
        self.run.wait_line(FINISHED, what)
        self.run.wait_line(TOWN, "%s: town 2 was not entered" % what)

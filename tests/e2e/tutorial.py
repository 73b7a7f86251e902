"""The tutorial saves' steps for the tutorial cases: the game started on a copy of data/ with
one tutorial save (written by make_tutorial), at 1280 x 720 and scale 1 or 2, the save opened
from the title screen's "Load game" as a player would, and the places the tutorial's windows
take on that screen.
    case.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import os
import re

import e2elib

HIDE = r"^\((SpriteManager|SoundManager)\)"
# The game's lines that mark the tutorial's turns.
PROMPT = r"^Tutorial: asking whether to play$"
GOAL = r"^Tutorial: the member reached the goal$"
FINISHED = r"^Tutorial::finish\(\)$"
TOWN = r"^### CREATE TOWN UI ###$"
HUD = r"^Tutorial: the HUD is shown$"
SUPPLIES = r"^Tutorial: the supplies are taken$"
OUTSIDE = r"^Tutorial: the guide waits outside the camp$"
STEP = r"^Tutorial: the member steps onto \d+, \d+ \(-?\d+ moves left\)$"
ORDER = r"^\tto \d+, \d+$"
LEADS = r"^Tutorial: the guide leads on to \d+, \d+$"
# The guide at its route's end with the member on its tile: the lesson there instead of a lead.
WAYPOINT = r"^Tutorial: the lesson at waypoint \d$"
# Either answer to the member catching up with the guide.
CAUGHT_UP = r"^Tutorial: (the guide leads on to \d+, \d+|the lesson at waypoint \d)$"
# Keypad keys by the step's direction (dx, dy).
KEYS = {(-1, -1): "KP_7", (0, -1): "KP_8", (1, -1): "KP_9", (-1, 0): "KP_4", (1, 0): "KP_6",
        (-1, 1): "KP_1", (0, 1): "KP_2", (1, 1): "KP_3"}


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


def prompt_yes(w, h, s, hud=True):
    """The play prompt's "yes" button, left of its "no"."""
    x = even((free_width(w, s, hud) - 230 * s) // 2)
    return x + 33 * s + 40 * s, h - 29 * s


def to_prompt(run, w, h, s, hud):
    """From the tutorial's start: the guide's dialogs, then the story page closed by its button
    until the prompt shows."""
    run.wait_line(r"^Tutorial: story page tut_text_1$", "the guide's dialogs led to no story page")
    run.click_until(*story_close(w, h, s, hud), PROMPT, "the story page did not lead to the prompt", every=2.0)
    run.grab("tutorial_prompt")


def accept(run, w, h, s, hud=True):
    """From the tutorial's start to the prompt, answered "yes": the guide's next dialog, then
    the HUD is built for the lessons."""
    to_prompt(run, w, h, s, hud)
    run.click(*prompt_yes(w, h, s, hud))
    run.park()
    run.wait_line(HUD, "the prompt's yes did not lead to the lessons' HUD")
    if run.lines(FINISHED):
        run.fail("the prompt's yes ended the tutorial")


def decline(run, w, h, s, hud=True):
    """From the tutorial's start: the guide's dialogs, the story page closed by its button, the
    prompt answered "no"; the tutorial ends and the game enters town 2. HUD: whether the side
    panel stands (a new game's tutorial shows it only later, a save keeps it)."""
    to_prompt(run, w, h, s, hud)
    run.click_until(*prompt_no(w, h, s, hud), FINISHED, "the prompt's no did not end the tutorial")
    run.wait_line(TOWN, "no: town 2 was not entered")


def leave_camp(run, isl, x, y):
    """The guide outside: the context menu at (X, Y), the tile north of the starting camp, and
    its way out onto that tile; waits until the guide sets off along its route and returns the
    tile it is sent to."""
    # A screenshot caught while the frame is drawn can hide the menu from the look for it: the
    # menu is closed and asked for once more.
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
    return tuple(int(v) for v in re.findall(r"-?\d+", run.last_line(ORDER)))


def follow_guide(run, isl, goal):
    """The member out of the starting camp steps after the guide sent to GOAL with the keypad,
    one tile at a time (ending turns when its moves run out), until it stops beside the guide
    and the guide leads on. A member with as many moves as the first route is long sends the
    guide straight to the route's end: stepping onto its tile there opens the waypoint's
    lesson instead."""
    s = isl.s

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

    for _ in range(40):
        if run.lines(CAUGHT_UP):
            break
        (tx, ty), moves = where()
        if moves <= 0:
            end_turn()
        steps = run.lines(STEP)
        key = KEYS.get(((goal[0] > tx) - (goal[0] < tx), (goal[1] > ty) - (goal[1] < ty)))
        if key is None:
            run.wait_line(CAUGHT_UP, "the guide neither led on nor taught with the member on its tile")
            break
        run.key(key)
        run.wait_more(STEP, steps, "%s did not step the member toward the guide" % key)
    run.wait_line(CAUGHT_UP, "the guide neither led on nor taught once the member stood beside it")


class Tutorial:
    """One tutorial run at a scale: the game's window 1280 x 720, the side panel 97 units wide."""

    def __init__(self, run, save, scale, args):
        game, xclose, data, saves, _ = args
        self.run, self.game, self.s = run, game, int(scale)
        run.xclose = xclose
        run.copy_data(data, saves=[os.path.join(saves, save + ".sav")])
        self.w, self.h = 1280, 720
        run.write_settings(self.w, self.h, self.s)
        run.parking = (self.w - 40, self.h // 2)

    def load(self):
        """Opens the save through "Load game"; the tutorial takes it up again."""
        self.run.start_title(self.game)
        self.run.load_from_title()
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

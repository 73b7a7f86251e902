"""A story game's steps for the story cases: the title menu's "New game", "Story" and "Begin";
the intro's skip prompt (its box at the bottom, "yes" and "no"); the character window with a
name typed and Done (the note over it closed first); and the shortest way through the intro a player has: Escape on the
finished letter, "yes" to skip to the character, then Escape and "yes" to end the story."""
import time

import titlescreen

BEGUN = r"Intro stage 1$"
CREATION = r"Intro stage 9$"
FINISHED = r"Intro finished: STATE_TUTORIAL$"


def even(v):
    return v - v % 2


def light_share(shot, rect):
    """The per cent of the rectangle's pixels in a light colour (windows in every palette)."""
    counts = shot.colours(rect)
    total = sum(counts.values())
    light = sum(n for c, n in counts.items() if sum(c) >= 500)
    return 100 * light // total if total else 0


def begin(run):
    """On the title screen: "New game", "Story", then "Begin" with the difficulty it offers;
    the letter's page begins."""
    titlescreen.begin_story(run)
    run.wait_line(BEGUN, "the letter was not written")


class Prompt:
    """The yes/no box at the bottom of the story's screen (the skip prompt, and the character
    window's question about empty skill slots)."""

    def __init__(self, w, h, s):
        self.x, bottom = even((w - 230 * s) // 2), h - 25 * s
        self.band = (self.x + 8 * s, bottom - 20 * s, 214 * s, 5 * s)
        self.yes = (self.x + (115 - 82 + 40) * s, bottom - 13 * s + 9 * s)
        self.no = (self.x + (115 + 2 + 40) * s, bottom - 13 * s + 9 * s)

    def shown(self, shot):
        return light_share(shot, self.band) >= 60 or "%d%% light" % light_share(shot, self.band)

    def gone(self, shot):
        return light_share(shot, self.band) < 30 or "%d%% light" % light_share(shot, self.band)


def ask_skip(run, w, h, s, name):
    """Escape on the story's page until the game asks whether to skip: an Escape while a page
    is still written finishes it instead, and a player presses it again."""
    prompt = Prompt(w, h, s)
    run.key_until("Escape", r"esc key$", "Escape on a finished page did not ask to skip", every=3.0)
    run.wait_shot("no skip prompt opened", prompt.shown, name)
    return prompt


def close_tip(run, w, h, s, creation):
    """The note the game places over the character window (what a settler is made of), closed
    by its Okay button as a player would; left open it stays on the screen into the town."""
    x = creation[0] + 60 * s + min(int((w - 320 * s) * 0.29), 62 * s)
    y = creation[1] + 169 * s + int((h - 300 * s) * 0.22)
    tip = (x + 4 * s, y + 8 * s, 225 * s, 55 * s)
    shown = run.wait_shot("the settler's note did not show", lambda shot: light_share(shot, tip) >= 60 or
                          "%d%% light in %s" % (light_share(shot, tip), list(tip)), "tip")
    state = {"next": 0.0}

    def closed():
        if run.grab("tip_closed").differs(shown, tip) >= tip[2] * tip[3] // 4:
            return True
        if time.monotonic() >= state["next"]:
            run.click(x + 116 * s, y + 67 * s)
            run.park()
            state["next"] = time.monotonic() + 3
        return False
    run.wait("Okay did not close the settler's note", closed)


def make_character(run, w, h, s, name, until):
    """The character window: NAME typed over the default, Done, and "yes" to the question about
    the empty skill slots until the game prints UNTIL."""
    creation = ((46 if w == 800 else 58) * s, h // 2 - 130 * s, 181 * s, 260 * s)
    run.wait_shot("the character window did not open", lambda shot: light_share(
        shot, (creation[0] + 10 * s, creation[1] + 40 * s, 160 * s, 30 * s)) >= 30 or "no window", "creation")
    close_tip(run, w, h, s, creation)
    run.click(creation[0] + 40 * s, creation[1] + 25 * s)
    run.key(*["BackSpace"] * 40)
    run.type(name)
    run.click(creation[0] + (181 // 2) * s, creation[1] + (247 + 9) * s)
    run.park()
    run.click_for(*Prompt(w, h, s).yes, until, "the character was not finished")
    run.park()


def skip_intro(run, w, h, s, name="Mara Kell"):
    """The shortest intro: Escape finishes the letter, Escape again asks and "yes" goes to the
    character window; the character made, Escape and "yes" end the story, which hands over to
    the tutorial."""
    run.key("Escape")
    run.wait_line(r"Intro stage 2$", "Escape did not finish the letter")
    prompt = ask_skip(run, w, h, s, "skip1")
    run.click_for(*prompt.yes, CREATION, "\"yes\" to skipping did not lead to the character")
    run.park()
    if run.lines(r"Intro stage [3-8]$"):
        run.fail("skipping still showed the pages before the character")
    make_character(run, w, h, s, name, r"Intro stage 10$")
    prompt = ask_skip(run, w, h, s, "skip2")
    run.click_for(*prompt.yes, FINISHED, "\"yes\" to ending the story did not reach the tutorial")
    run.park()
    if run.lines(r"Intro stage 1[3-9]$"):
        run.fail("skipping the rest still showed the storm or the survivors")


def into_town(run, t):
    """A story game from the title screen to town 2 by the shortest way a player has: "New
    game", the intro skipped, the tutorial's prompt answered "no"; the town's first notice
    closed. T: the run's Town."""
    import tutorial
    s, w, h = t.s, t.w, t.h
    t.start([])
    begin(run)
    skip_intro(run, w, h, s)
    tutorial.decline(run)
    run.park()
    t.close_notice()

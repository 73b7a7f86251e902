"""A story game from the title screen: "New game", "Story", "Begin"; the four scenes of the
intro story, each with its picture (the letter, the deck, the storm, the survivors); Escape
finishing a typing page without asking, then asking to skip ("no" keeps the story going); the
character made with a name holding a blank, which the third page addresses by its surname;
the last page scrolled away hands the survivor to the tutorial, whose prompt answered "no"
brings the new settler to town 2.
    story_intro.py SCALE GAME XCLOSE DATA"""
import sys

import e2elib
import story
import tutorial
from town import Town


with e2elib.Run("story intro x%s" % sys.argv[1], hide=r"^\((SpriteManager|SoundManager)\)|^getRootWidget") as run:
    # The town runs' start: the same window, settings and copy of data/, with no saves.
    t = Town(run, e2elib.arguments(4))
    s, w, h = t.s, t.w, t.h
    t.start([])

    # The title menu after the curtain; "New game", "Story", then "Begin".
    story.begin(run)

    # Escape while the letter is written finishes it at once and asks nothing.
    run.key("Escape")
    run.wait_line(r"Intro stage 2$", "Escape did not finish the letter")
    if run.lines(r"esc key$"):
        run.fail("Escape on a page still being written went on to the skip prompt")

    def picture(cx, cy, pw, ph):
        """The middle of a scene picture centred on (cx, cy) of PW x PH (unscaled)."""
        return (cx - pw * s // 4, cy - ph * s // 4, pw * s // 2, ph * s // 2)

    def wait_scene(what, rect, before, name):
        """The scene's picture shows: its middle holds a drawing (many pixels besides its most
        common colour) and is not the picture of the scene before."""
        def test(shot):
            ink, changed = shot.ink(rect), before.differs(shot, rect) if before else rect[2] * rect[3]
            enough = rect[2] * rect[3] // 20
            return (ink >= enough and changed >= enough) or "%d drawn and %d changed pixels in %s" % (
                ink, changed, list(rect))
        return run.wait_shot(what, test, name)

    letter = picture(max(w - 130 * s, 465 * s), h - 110 * s, 240, 200)
    first = wait_scene("the letter's picture did not show", letter, None, "scene1")

    # Escape on the finished page asks whether to skip; "no" keeps the story where it was.
    run.key("Escape")
    run.wait_line(r"esc key$", "Escape on a finished page did nothing")
    prompt = story.Prompt(w, h, s)
    run.wait_shot("no skip prompt opened", prompt.shown, "prompt")
    run.click(*prompt.no)
    run.park()
    run.wait_shot("\"no\" did not close the prompt", prompt.gone, "prompt_closed")
    if run.lines(r"button tag = "):
        run.fail("\"no\" was taken for \"yes\"")

    # A click turns each finished page; the deck scene follows the letter.
    run.click_for(w // 2, h // 2, r"Intro stage 3$", "a click did not turn the letter's page")
    # Return finishes a page being written, as Escape does.
    for stage in (5, 6):
        run.wait_line(r"Intro stage %d$" % stage, "the deck's page %d was not begun" % (stage - 4))
        run.key("Return")
    run.wait_line(r"Intro stage 7$", "the deck's pages were not written")
    deck = picture(max(w - 205 * s, 452 * s), max(h - 148 * s, 182 * s), 380, 280)
    wait_scene("the deck's picture did not show", deck, first, "scene2")

    # "Who are you?": the character window, a name with a blank, Done.
    run.click_for(w // 2, h // 2, r"Intro stage 8$", "a click did not lead to the character")
    run.wait_line(r"Intro stage 9$", "no character creation")
    # With skill slots left empty the game asks first: yes, until the third page is written.
    story.make_character(run, w, h, s, "Mara Kell", r"Intro stage 10$")
    if not run.lines(r"Intro addresses Kell$"):
        run.fail("the third page does not address the member by the surname")

    run.key("Return")
    run.wait_line(r"Intro stage 11$", "the fourth page was not begun")
    run.key("Return")
    run.wait_line(r"Intro stage 12$", "the third and fourth pages were not written")
    run.click_for(w // 2, h // 2, r"Intro stage 13$", "a click did not turn the fourth page")
    run.wait_line(r"Intro stage 15$", "the storm's page was not begun")
    run.key("Return")
    run.wait_line(r"Intro stage 16$", "the storm's page was not written")
    storm = picture(min(w - 425 * s, 157 * s), h - 148 * s, 300, 280)
    storm_shot = wait_scene("the storm's picture did not show", storm, first, "scene3")
    run.click_for(w // 2, h // 2, r"Intro stage 17$", "a click did not turn the storm's page")
    run.wait_line(r"Intro stage 19$", "the survivors' page was not begun")
    run.key("Return")
    run.wait_line(r"Intro stage 20$", "the survivors' page was not written")
    survivors = picture(max(w - 185 * s, 264 * s), max(h - 60 * s, 260 * s), 360, 120)
    wait_scene("the survivors' picture did not show", survivors, storm_shot, "scene4")

    # The last page scrolls away and the covered screen hands over to the tutorial.
    run.click_for(w // 2, h // 2, r"Intro stage 21$", "a click did not turn the last page")
    run.wait_line(r"Intro finished: STATE_TUTORIAL$", "the story did not reach the tutorial")
    tutorial.decline(run)
    run.close()

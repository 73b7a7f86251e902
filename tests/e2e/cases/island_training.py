"""The training save (the selected member, with a free skill slot, a few turns from the end of
training cartography), opened through "Load game": the action bar holds the one row that stops
the training and the side panel's skills tab does not list the skill.
  ends   ended turns finish the training on its last turn; an information message tells that
         the member has learned the skill, the skills tab lists it and the bar holds a free
         member's six actions again.
  stop   the bar's stop row ends the training at once: the bar holds the six actions, and the
         turns that were left pass without the skill being learned.
    island_training.py CASE SCALE GAME XCLOSE DATA SAVE"""
import re

import e2elib
from island import Island

# The fixture's skill, and the turns of training left in the save.
SKILL, TURNS_LEFT = 14, 3
LEARNED = r"^Train skill: member \d+ learned skill %d$" % SKILL

case, scale, *rest = e2elib.arguments(6)
s = int(scale)
with e2elib.Run("island training %s scale %d" % (case, s), hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, rest, scale=s)
    isl.load()
    isl.wait_map(green=10)

    # The side panel's action bar and skills list: rows 9 units high from 124 units below the
    # panel's top, read right of the panel's tab buttons; a row holding a label shows more than
    # the panel's own colour.
    panel_x, panel_y = isl.w - 96 * s, 30 * s
    # The pointer the game draws would stand over the rows when parked at the panel's middle:
    # it waits over the map's lower corner beside the panel instead.
    run.parking = (panel_x - 40 * s, isl.h - 40 * s)

    def bar_row(k):
        return (panel_x + 4 * s, panel_y + (124 + 9 * k) * s, 89 * s, 9 * s)

    def labelled(shot, k):
        return len(shot.colours(bar_row(k))) >= 2

    def bar_rows(count):
        """A test that the bar shows COUNT labelled rows, the next one empty."""
        def test(shot):
            filled = [labelled(shot, k) for k in range(count + 1)]
            return filled == [True] * count + [False] or "rows with a label: %s" % filled
        return test

    # Training, the bar offers only to stop it.
    run.wait_shot("the training member's action bar does not hold its one stop row", bar_rows(1), "bar_training")

    # The skills tab, the third of the tabs sticking out left of the panel: the skills known.
    def tab(k):
        return (panel_x - 4 * s, panel_y + (120 + 16 * k) * s + 7 * s)
    actions_tab = run.grab("actions_tab")
    run.click(*tab(2))
    run.park()
    skills = (panel_x + 4 * s, panel_y + 124 * s, 89 * s, 9 * 6 * s)
    known = run.wait_change("the skills tab did not replace the action bar", actions_tab, "skills_before", skills,
                            least=4 * s * s)
    # The first row without a label.
    empty = next((k for k in range(6) if not labelled(known, k)), None)
    if empty is None:
        run.fail("the skills tab has no free row for a new skill")

    if case == "ends":
        # Each ended turn is one turn of training.
        trained = run.mark()
        for turn in range(TURNS_LEFT + 2):
            if run.lines(LEARNED):
                break
            isl.end_turn()
        if not run.lines(LEARNED):
            run.fail("the skill was not learned after %d ended turns" % (TURNS_LEFT + 2))
        if run.lines(LEARNED) != 1:
            run.fail("the skill was learned more than once")
        # Learned in the last turn of training: the ended turns before the line are the turns left.
        lines = run.output().splitlines()
        learned_at = next(i for i, line in enumerate(lines) if re.match(LEARNED, line))
        ended = sum(1 for line in lines[:learned_at] if line == "Logic::updateAI")
        if ended != TURNS_LEFT:
            run.fail("the skill was learned after %d ended turns, not %d" % (ended, TURNS_LEFT))
        # The game tells it in an information message under the view.
        isl.wait_info("no message told that the training ended", trained)

        # The skills tab lists the new skill in the row after the known ones.
        run.wait_shot("the skills tab does not list the learned skill",
                      lambda shot: labelled(shot, empty) or "row %d still empty" % empty, "skills_after")
        isl.dismiss_info()

        # Free again: the action tab's bar holds the six actions of a free member.
        run.click(*tab(0))
        run.park()
        run.wait_shot("the action bar did not return to the free member's six rows", bar_rows(6), "bar_after")
    elif case == "stop":
        # The stop row, the bar's first: the member is free at once.
        run.click(*tab(0))
        run.park()
        run.wait_shot("the action bar did not come back", bar_rows(1), "bar_back")
        run.click(panel_x + 2 * s + 45 * s, panel_y + 124 * s + 9 * s // 2)
        run.park()
        free = run.wait_shot("the stop row did not free the member: the bar holds not the six actions",
                             bar_rows(6), "bar_stopped")
        # The turns that were left, and one more (the last one's line may come after its new
        # turn began), teach nothing.
        for turn in range(TURNS_LEFT + 1):
            isl.end_turn()
        if run.lines(LEARNED):
            run.fail("the stopped training taught the skill")
        # The skills tab comes back as it was before: a screenshot caught while the tab is
        # still being drawn may differ, one drawn whole may not.
        run.click(*tab(2))
        run.park()
        # The rows are compared right of where the pointer stood when it clicked the tab (a
        # screenshot may come before the game has drawn it parked).
        rows = (panel_x + 14 * s, panel_y + 124 * s, 79 * s, 9 * 6 * s)
        run.wait_shot("the skills tab changed after the stopped training",
                      lambda shot: not shot.differs(known, rows) or
                      "%d pixels differ: %s" % (shot.differs(known, rows), shot.describe(rows)), "skills_stopped")
    else:
        run.fail("unknown case %s" % case)
    run.close()

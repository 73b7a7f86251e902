"""The journal of a game in town 2, from the title screen: "Load game" of the town save; the
town's givers hand the party the castaways' task when the book opens (View, Journal), which
lists it on its pages; Escape closes the book again. The task's banner comes down where the
town's name and date stand: both give way while it shows and come back once it has gone.
    story_journal.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import re
import sys

import e2elib
from town import MEMBER, SHIP, Town


with e2elib.Run("story journal x%s" % sys.argv[1], hide=r"^\((SpriteManager|SoundManager)\)|^getRootWidget") as run:
    t = Town(run, e2elib.arguments(5))
    t.start(["town2"])
    t.load(0, "title")
    t.wait_town("the town save did not open the town", [(SHIP, True), (MEMBER, True)], "town")
    t.journal("returnsafely")

    # The banner of the new task, and the town's name and date where the game tells they stand.
    task = run.string("quest_started_msg").split("%s")[0]
    banner_line = r'^Banner shown at \(-?\d+, -?\d+, \d+, \d+\) "%s' % re.escape(task)
    run.wait_line(banner_line, "no banner told of the new task")
    hidden_line = r"^Town: the name at .* give way to a banner$"
    run.wait_line(hidden_line, "the town's name and date stayed under the task's banner")
    shown_line = r"^Town: the name at .* show again$"
    run.wait_line(shown_line, "the town's name and date did not come back once the banner had gone")
    run.grab("banner_gone")

    def rects(line):
        v = [int(n) for n in re.findall(r"-?\d+", line)]
        return [tuple(v[i:i + 4]) for i in range(0, len(v) - 3, 4)]

    def meet(a, b):
        return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]
    banner = rects(run.last_line(banner_line))[0]
    name, date = rects(run.last_line(hidden_line))
    if not (meet(banner, name) or meet(banner, date)):
        run.fail("the banner %s stands clear of the name %s and the date %s: nothing to give way to" %
                 (banner, name, date))
    out = run.output()
    order = [re.search(p, out, re.M).start() for p in (banner_line, hidden_line, shown_line)]
    if order != sorted(order):
        run.fail("the name and date gave way before the banner came or came back before it went")
    run.close()

"""The character window's five looks, each drawn inside its own button, where a player meets the
window:
    intro:  a story game begun on the title screen ("New game", "Story", "Begin"), Escape on
            the finished letter and "yes" to skipping lead to the character window;
    tavern: "Load game" of the party in town 2 (town2.sav), the tavern button, the tavern
            menu's party button, and the party window's "New member".
The third look clicked: the triangle moves over it, and its picture stays in its button.
    creation_looks.py WHERE SCALE GAME XCLOSE DATA [SAVES_FOLDER]"""
import sys

import e2elib
import story
from town import Town

LOOK = "charAppearanceBtn"

where = sys.argv.pop(1)
with e2elib.Run("creation looks %s x%s" % (where, sys.argv[1]),
                hide=r"^\((SpriteManager|SoundManager)\)|^getRootWidget") as run:
    t = Town(run, e2elib.arguments(5 if where == "tavern" else 4))
    s, w, h = t.s, t.w, t.h

    if where == "intro":
        t.start([])
        story.begin(run)
        run.key("Escape")
        run.wait_line(r"Intro stage 2$", "Escape did not finish the letter")
        # Escape on the finished page asks whether to skip; its "yes" leads to the character.
        asked = run.mark()
        run.key_until("Escape", r"esc key$", "Escape on the finished letter asked nothing")
        run.click_place("Escape on the finished letter asked nothing", kind="button", ident=run.named_id("GuiId.YES"),
                        since=asked)
        run.park()
        run.wait_line(story.CREATION, "\"yes\" to skipping did not lead to the character window")
        since = asked
    else:
        t.start(["town2"])
        t.load(0, "title")
        run.wait_line(r"^### CREATE TOWN UI ###$", "the town save did not open the town")
        # The tavern button glides the camera to the tavern, whose menu is pinned there.
        shown = run.mark()
        run.click(*t.location("TAVERN"))
        run.park()
        run.click_place("the tavern button opened no tavern menu", kind="button", ident="showPartyBtn",
                        since=shown)
        run.park()
        since = run.mark()
        run.click_place("the party button opened no party window", kind="button",
                        ident=run.named_id("GuiId.PARTY_NEW_MEMBER"), since=shown)
        run.park()

    WINDOW = run.named_id("GuiId.CHARACTER_WINDOW")
    frame = run.wait_place("the character window did not open", kind="window", ident=WINDOW, since=since)

    def looks():
        """The five look buttons' rectangles as last told, left to right."""
        found = run.places(kind="button", ident=LOOK, owner=WINDOW, since=since)
        return sorted(p[3] for p in found[-5:])
    run.wait("the character window told no five looks", lambda: len(looks()) == 5)

    def pictures(shot):
        """Each look's 16 x 16 picture drawn in the middle of its 20 x 20 button: an eighth or
        more of that square is something other than its most common colour (the window's fill
        where the member is not)."""
        faults = []
        for i, (x, y, bw, bh) in enumerate(looks()):
            inner = (x + 2 * s, y + 2 * s, 16 * s, 16 * s)
            drawn = shot.ink(inner)
            if drawn < inner[2] * inner[3] // 8:
                faults.append("look %d: %d pixels drawn in %s: %s" % (i, drawn, list(inner), shot.describe(inner)))
        return not faults or "; ".join(faults)
    before = run.wait_shot("a look is not drawn inside its button", pictures, "looks")

    # The third look: the triangle above the looks moves from the first to it.
    third, first = looks()[2], looks()[0]

    def above(look):
        return (look[0], frame[1] + 72 * s, look[2], 3 * s)
    run.click(third[0] + third[2] // 2, third[1] + third[3] // 2)
    run.park()

    def chosen(shot):
        moved = [shot.differs(before, above(look)) for look in (third, first)]
        if min(moved) < 4 * s * s:
            return "%s pixels changed above the third and the first look" % moved
        return pictures(shot)
    run.wait_shot("the third look did not take the triangle with its picture in place", chosen, "third")
    run.close()

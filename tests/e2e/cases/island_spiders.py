"""The cave save: the member walks the cave floor, the view following it, and meets spiders;
once the view is scrolled away from the cave, they are removed ("remove spider ..").
    island_spiders.py GAME XCLOSE DATA SAVE"""
import time

import e2elib
from island import Island, CAVE_LIGHT, CAVE_FLOOR

with e2elib.Run("island spiders", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, e2elib.arguments(4))
    s, h, mx, my, tile, view_w = isl.s, isl.h, isl.mx, isl.my, isl.tile, isl.view_w
    isl.load(light=CAVE_LIGHT)
    # The member stands in the cave two tiles west and one north of the middle of its floor.
    # Spiders come out where the member's light fades as the member walks, and show where the
    # light is full: the floor around the member's tile and the one beneath the other member.
    # Nothing else moves there: the rectangle from the member's feet down over the next row.
    lower = (mx - 3 * tile // 2, my, 5 * tile, 3 * tile // 2)
    # The map without the HUD's bars and the side panel's edge: a spider changes a few rows of
    # it, the view following the member shifts all of it.
    view = (0, 16 * s, view_w - 16 * s, h - 40 * s)
    run.wait_count("no cave floor below the member", "floor", CAVE_FLOOR, lower, least=1)
    run.park()
    run.wait_rest("the cave moves before anyone walks", "calm", lower)

    told = {"spent": None}

    def walk_by(dx, dy):
        """Walks the member DX, DY tiles (three steps, one turn's moves) and ends the turn. The
        view follows the member, so it stands in the view's middle before and after; the walk
        has ended once the view has moved and then rests twice in a row. The first walk that
        spends the moves brings the note that says so, low over the view: it is closed by its
        Okay before the turn ends, as a player would, so that it neither takes a click on the
        map nor hides the cave that the next walk's screenshots compare."""
        tx, ty = mx + dx * tile, my + dy * tile
        since = run.mark()
        run.park()
        before = run.grab("before_walk")
        paths = run.lines(r"^\tPath consists of 3 nodes$")
        run.click_for(tx, ty, r"Path consists of", "a click at (%d, %d) started no walk" % (tx, ty))
        if run.lines(r"^\tPath consists of 3 nodes$") <= paths:
            run.fail("no three-step path to (%d, %d): %s" % (tx, ty, run.last_line(r"\tPath consists of")))
        run.park()
        # A step may be diagonal, so the view's move is told by how much of it changed, far
        # more than a spider changes.
        area = view[2] * view[3]
        run.wait_shot("the view did not follow the member toward (%d, %d)" % (tx, ty),
                      lambda shot: before.differs(shot, view) > area // 5 or "the view unmoved", "walking")
        for _ in (1, 2):
            run.wait_settled_view("the member did not stop walking toward (%d, %d)" % (tx, ty), "walked", view)
        if not told["spent"]:
            told["spent"] = run.wait("no note that the member's moves are spent",
                                     lambda: run.note_told("out_of_moves_tip", since))
            run.close_open_note("the note that the member's moves are spent did not close by its Okay", since=since)
        isl.end_turn()

    def scurry():
        """Whether spiders scurry below the member's row: a probe of 20 s at most, as a walk
        may bring none (then the next walk may)."""
        still = run.grab("still")
        end = time.monotonic() + min(e2elib.WAIT, 20)
        while time.monotonic() < end:
            if run.grab("scurry").differs(still, lower) > 200:
                return True
            time.sleep(0.05)
        return False
    # Walks three tiles east and one south and back, a turn each, until spiders scurry over
    # the floor south of the member's row (eight walks at most).
    for walk in range(8):
        walk_by(3, 1)
        walk_by(-3, -1)
        if scurry():
            break
    else:
        run.fail("no spider came out on eight walks through the cave")
    # The view scrolled east until no cave floor is left in it: the spiders, out of view, go
    # once 15 s old. Those that went earlier, out of the light, are not counted.
    # The map above the view's lower part (where the lines under the view and any note stand)
    # is watched.
    above_tip = (0, 16 * s, view_w - 16 * s, h - 140 * s)
    removed = run.lines(r"^remove spider \.\.$")
    run.hold("d", "the cave did not leave the view", lambda: run.grab("away").count(CAVE_FLOOR, above_tip) == 0)
    run.wait_more(r"^remove spider \.\.$", removed, "no spider was removed after the view left the cave")
    run.close()

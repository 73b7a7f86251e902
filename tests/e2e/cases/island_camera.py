"""The camera: the view follows the member walking three tiles south, holding W scrolls it up
and the mouse resting on the window's left edge scrolls it left. How far a held key or a
resting pointer scrolls depends on the machine's speed: only the way is checked.
    island_camera.py GAME XCLOSE DATA SAVE"""
import e2elib
from island import Island

with e2elib.Run("island camera", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, e2elib.arguments(4), edge="yes")
    mx, my, tile, h = isl.mx, isl.my, isl.tile, isl.h
    isl.load()
    isl.wait_map(green=10)
    view = isl.map_rect

    def settle(name):
        return run.wait_settled_view("the view never came to rest", name, view)

    # The view follows the member three tiles south: the land moves up by three tiles. The
    # walk reports its steps but for the snap onto each tile's centre, under half a pixel a
    # step, and the view's position is truncated, so it may end up to three pixels short.
    rest = settle("rest")
    run.click_for(mx, my + 3 * tile, r"Path consists of", "a click three tiles south started no walk")
    run.park()
    seen = {}

    def followed():
        walked = settle("walked")
        seen["by"] = rest.shift(walked, view)
        return seen["by"] is not None and seen["by"][0] == 0 and abs(seen["by"][1] + 3 * tile) <= 3 and walked
    walked = run.wait("the view following the member three tiles", followed, seen=lambda: "the land moved by %s" % (seen["by"],))

    # Holding W scrolls the view up: the land moves down, not sideways.
    def moved_since(shot, way):
        """Whether the land moved from SHOT's picture the WAY (dx, dy signs) and no other."""
        found = shot.shift(run.grab(), view)
        return found is not None and all((f > 0) if w > 0 else (f == 0) for f, w in zip(found, way))
    run.hold("w", "holding W did not scroll the view", lambda: moved_since(walked, (0, 1)))
    keyed = settle("keyed")
    moved = walked.shift(keyed, view)
    if moved is None or moved[0] != 0 or moved[1] <= 0:
        run.fail("holding W moved the land by %s" % (moved,))

    # The mouse resting on the left edge scrolls the view left: the land moves right. Each look
    # is compared with the one before it, not with the picture before the edge: on a slow
    # machine the view scrolls on while a look takes its time, past any land an older picture
    # shares. A look that finds the land moved right, and only right, has seen the scroll.
    run.move(0, h // 2)
    looks = {"last": keyed, "by": None}

    def edging():
        shot = run.grab()
        found = looks["last"].shift(shot, view)
        looks["last"], looks["by"] = shot, found
        return found is not None and found[0] > 0 and found[1] == 0
    run.wait("the mouse on the left edge did not scroll the view left", edging,
             seen=lambda: "the last look moved the land by %s" % (looks["by"],))
    run.park()
    run.close()

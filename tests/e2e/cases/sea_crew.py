"""A quick game with its crew, from the title screen, no fixture: one settler made in the
quick-game window (a name typed, Done) sails on the new world's ship. Held steering keys take
the ship over several courses until she lies still beside a coast; at every place the game logs
on the way, the ship's tile is water in the world's own sector images. The land button takes the
settler ashore ("goIntoExplorationMode (1)"): Disembark onto the land beside the ship, a click
on a land tile further on walks her there (the game's arrival line), "Go aboard" on the ship
takes her back; the sail-out button (101) returns to sea on the landing tile with her aboard;
F5 saves, and "Load game" from the title restores her aboard.
    sea_crew.py SCALE GAME XCLOSE DATA"""
import math
import re
import time

import party_save
from sea import at_sea, World, SHIP_TILE

CENTRE = re.compile(r"^center to: \((-?\d+), (-?\d+)\)$", re.M)
LEFT_SHIP = r"^Member \d+ left the ship for \((-?\d+), (-?\d+)\)$"
PATH = r"^\tPath consists of (\d+) nodes$"
ARRIVED = r"^Member arrived at \((-?\d+), (-?\d+)\):.*$"

# The local map's view stays where the landing put it, so that the tiles stand where its corner
# says while the settler walks.
with at_sea("sea crew", follow="no") as (run, sea):
    s, tile = sea.s, 32 * sea.s
    sea.start_quick_game("Ada")
    world = World(run.path("data/savegames/current"))
    seen = {"count": 0}

    def logged():
        """The ship's places the game has logged, (x, y, heading, speed, wind) each; every new
        one is checked against the world's data."""
        places = [(int(m.group(1)), int(m.group(2))) + tuple(float(m.group(g)) for g in (3, 4, 5))
                  for m in SHIP_TILE.finditer(run.output())]
        for place in places[seen["count"]:]:
            if not world.water(*place[:2]):
                run.fail("the ship stood on land at %s, its pixel %s" % (place[:2], world.pixel(*place[:2])))
        seen["count"] = len(places)
        return places

    def stopped():
        places = logged()
        return bool(places) and places[-1][3] == 0.0

    def steer(off):
        """Turns the ship until the game logs her heading within 12 degrees of OFF degrees off
        the wind's direction: short presses of Left or Right, each followed by the next logged
        place."""
        for _ in range(30):
            _, _, heading, _, wind = logged()[-1]
            turn = (wind + off - heading + 540) % 360 - 180
            if abs(turn) <= 12:
                return
            before = len(logged())
            key = "Right" if turn > 0 else "Left"
            run.xdotool("keydown", key)
            time.sleep(0.15 if abs(turn) < 40 else 0.4)
            run.xdotool("keyup", key)
            run.wait("no place logged after a turn", lambda: len(logged()) > before)
        run.fail("the ship did not come round to %g degrees off the wind: %s" % (off, logged()[-3:]))

    def landings(x, y):
        """The tiles beside the ship at (X, Y) to step ashore on, as (dx, dy): open ground from
        which a few more tiles of level ground lie within walking reach (a lone tile between
        trees, or a ledge under a slope, would leave the settler nowhere to walk), those with
        the most ground first."""
        ground = {(dx, dy): len(world.level_ground(x + dx, y + dy, 4) - {(x, y)})
                  for dx, dy in world.open_ground_beside(x, y)}
        return sorted((t for t in ground if ground[t] >= 5), key=lambda t: -ground[t])

    def toward_land(x, y, wind):
        """Of the courses where the sails draw, the one that points nearest to the closest open
        ground in the world's data that has level ground around it to walk on."""
        for reach in range(2, 120):
            ring = [(x + dx, y + dy) for dx in range(-reach, reach + 1) for dy in (-reach, reach)] + \
                   [(x + dx, y + dy) for dx in (-reach, reach) for dy in range(-reach + 1, reach)]
            found = [t for t in ring if 0 <= t[0] < 1024 and 0 <= t[1] < 1024 and world.open_ground(*t)
                     and len(world.level_ground(t[0], t[1], 2)) >= 5]
            if found:
                tx, ty = found[0]
                bearing = math.degrees(math.atan2(tx - x, y - ty))
                return min(courses, key=lambda c: abs((wind + c - bearing + 540) % 360 - 180))
        return courses[0]

    # Courses where the sails draw: before the wind, and 142 degrees off it on either side. The
    # first two of them are sailed in turn, then the one that leads nearest to land, two seconds
    # each; from the third course on, once the ship has come beside open ground, Down brakes
    # until the game logs her still there.
    # A course on which she does not leave her tile (land ahead) gives way to the next one.
    run.wait("no place of the ship logged at sea", logged)
    courses = (0.0, 142.0, 218.0)
    beside, turned, stuck = None, run.mark(), 0
    for leg in range(40):
        run.focus()
        x, y, _, _, wind = logged()[-1]
        course = courses[leg] if leg < 2 else toward_land(x, y, wind)
        steer(courses[(courses.index(course) + stuck) % len(courses)])
        run.xdotool("keydown", "Up")
        time.sleep(2)
        run.xdotool("keyup", "Up")
        # At the map's edge the helmsman brings her about with a box: closed as a player does.
        if run.places(kind="window", text=r"(?i)turn back!", since=turned):
            run.key("Escape")
            turned = run.mark()
        places = logged()
        stuck = stuck + 1 if places[-1][:2] == (x, y) else 0
        if leg >= 2 and landings(*places[-1][:2]):
            run.hold("Down", "the ship did not come to a stop", stopped)
            x, y = logged()[-1][:2]
            if landings(x, y):
                beside = (x, y)
                break
    if not beside:
        run.fail("the ship never lay still beside open ground; her last places %s" % (logged()[-5:],))

    entry = sea.land()
    if entry != beside:
        run.fail("landed at %s, not where the ship lay (%s)" % (entry, beside))
    marked = run.output().rfind("goIntoExplorationMode (1)")

    def within(seconds, check):
        """Whether CHECK holds within SECONDS: for a try that may well be refused (a tile the
        settler cannot step or walk to), where the next try is made at once."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if check():
                return True
            time.sleep(0.1)
        return False

    def screen(x, y):
        """The middle of tile (X, Y) on the screen, by the view's corner the game last logged."""
        centres = list(CENTRE.finditer(run.output(), marked))
        if not centres:
            run.fail("no view corner logged on the local map")
        left, top = int(centres[-1].group(1)), int(centres[-1].group(2))
        # The view stays inside the world, as the game keeps it (the line tells where it was
        # asked to go).
        size = re.search(r"^World size: (\d+) x (\d+)$", run.output(), re.M)
        width, height = int(size.group(1)) * tile, int(size.group(2)) * tile
        left = min(max(left, 0), width - sea.view_w)
        top = min(max(top, 0), height - sea.h)
        return x * tile + tile // 2 - left, y * tile + tile // 2 - top

    def menu_row(at, text):
        """A right click at AT opens the context menu; its row TEXT, as the game reports it, is
        clicked. False when the menu offers no such row (it is closed again)."""
        since = run.mark()
        run.click(*at, button=3)
        run.wait("no context menu at %s" % (at,), lambda: run.places(kind="row", since=since))
        # The menu's rows are told together; a second is plenty for the rest of them.
        if not within(1, lambda: run.places(kind="row", text=text, since=since)):
            run.key("Escape")
            return False
        rows = run.places(kind="row", text=text, since=since)
        x, y, w, h = rows[-1][3]
        run.click(x + w // 2, y + h // 2)
        return True

    # Disembark onto open ground beside the ship, a tile the game lets her step on.
    ashore = None
    for dx, dy in landings(*entry):
        target = (entry[0] + dx, entry[1] + dy)
        left, stepped = run.lines(LEFT_SHIP), run.mark()
        if not menu_row(screen(*target), "Disembark"):
            continue
        if not within(10, lambda: run.lines(LEFT_SHIP) > left):
            continue
        ashore = tuple(int(v) for v in run.last_line(LEFT_SHIP))
        break
    if not ashore:
        run.fail("the settler could not step ashore from %s" % (entry,))
    run.park()

    # The side panel's "Move", then level ground a few steps away (the next tile only when none
    # further is in reach), which the game finds a way to.
    run.click_place("the side panel offers no \"Move\" ashore", kind="row", text="Move", since=stepped)
    walked = None
    near = sorted(world.level_ground(ashore[0], ashore[1], 4) - {ashore, entry},
                  key=lambda t: (abs(t[0] - ashore[0]) + abs(t[1] - ashore[1]) < 2, abs(t[0] - ashore[0]) +
                                 abs(t[1] - ashore[1])))
    for target in near[:12]:
        arrived, paths = run.lines(ARRIVED), run.lines(PATH)
        # A second apart: a click right after the last one would count as its double click.
        time.sleep(1)
        run.click(*screen(*target))
        if not within(5, lambda: run.lines(PATH) > paths):
            print("no way asked to %s" % (target,))
            continue
        if int(run.last_line(PATH)) == 0:
            print("no way found to %s" % (target,))
            continue
        run.wait_more(ARRIVED, arrived, "the settler did not arrive at %s" % (target,))
        at = tuple(int(v) for v in run.last_line(ARRIVED))
        if at != target:
            run.fail("the settler walked to %s, not to the clicked %s" % (at, target))
        walked = target
        break
    if not walked:
        run.fail("no open ground near %s that the settler could walk to" % (ashore,))
    run.park()
    run.grab("walked")

    # Back aboard: "Go aboard" on the ship; she walks there and boards.
    arrived = run.lines(ARRIVED)
    if not menu_row(screen(*entry), "Go aboard"):
        run.fail("the ship's menu offers no \"Go aboard\"")
    run.wait_more(ARRIVED, arrived, "the settler did not walk back to the ship")
    run.park()

    sea.sail_out_at(entry)
    crew = [ids for _, _, ids, _ in party_save.vessels(run.path("data/savegames/return.sav"))]
    if len(crew) != 1 or len(crew[0]) != 1:
        run.fail("back at sea the ship's crew is %s, not the settler" % (crew,))

    # F5, then the title screen and "Load game": the settler is aboard again.
    sea.save_as("1crew")
    run.close()
    members = run.lines(r"^\tMembers: 1$")
    sea.restart()
    sea.load_from_title()
    if run.lines(r"^\tMembers: 1$") <= members:
        run.fail("the load read no party of one")
    sea.save_as("recheck")
    crew = [ids for _, _, ids, _ in party_save.vessels(run.path("data/savegames/recheck.sav"))]
    if len(crew) != 1 or len(crew[0]) != 1:
        run.fail("after the load the ship's crew is %s, not the settler" % (crew,))

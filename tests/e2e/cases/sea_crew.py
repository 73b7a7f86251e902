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
        """The ship's places the game has logged, (x, y, heading, speed, wind, ux, uy) each: her
        tile, heading, speed, the wind's direction and her place in quarter tiles; every new one
        is checked against the world's data."""
        places = [(int(m.group(3)), int(m.group(4))) + tuple(float(m.group(g)) for g in (5, 6, 7, 1, 2))
                  for m in SHIP_TILE.finditer(run.output())]
        for place in places[seen["count"]:]:
            if not world.water(*place[:2]):
                run.fail("the ship stood on land at %s, its pixel %s" % (place[:2], world.pixel(*place[:2])))
        seen["count"] = len(places)
        return places

    def stopped():
        places = logged()
        return bool(places) and places[-1][3] == 0.0

    width, height = world.size()
    if not width or not height:
        run.fail("no sector images in the world's folder")

    def inside(x, y):
        """Whether tile (X, Y) lies clear of the map's edges, where the helmsman turns her back."""
        return 2 <= x < width - 2 and 2 <= y < height - 2

    room = {}

    def roomy(x, y):
        """Whether (X, Y) is open ground from which a few more tiles of level ground lie within
        walking reach (a lone tile between trees, or a ledge under a slope, would leave the
        settler nowhere to walk)."""
        if (x, y) not in room:
            room[(x, y)] = len(world.level_ground(x, y, 4)) >= 5
        return room[(x, y)]

    def landings(x, y):
        """The tiles beside the ship at (X, Y) to step ashore on, as (dx, dy): roomy open
        ground, those with the most ground within reach first."""
        ground = [(dx, dy) for dx, dy in world.open_ground_beside(x, y) if roomy(x + dx, y + dy)]
        return sorted(ground, key=lambda t: -len(world.level_ground(x + t[0], y + t[1], 4)))

    # The sea's rules as a helmsman knows them. The wind drives a ship within 30 degrees of
    # running before it and within 20 degrees of 142 or 218 degrees off it, the harder the
    # nearer (the top speeds of the lowest sails; only where she makes way matters here). She
    # moves along the compass course (of eight) nearest her heading, at 0.92 quarter tiles a
    # second for each unit of speed; set sails add 13 units a second, and each axis whose next
    # tile is land holds her there and costs 36 a second.
    def drive(off):
        off %= 360
        behind = min(off, 360 - off)
        if behind < 30:
            return (1 - behind / 30) * 21.0
        beam = min(abs(off - 142), abs(off - 218))
        return (1 - beam / 20) * 36.5 if beam < 20 else 0.0

    def compass(heading):
        return int((heading % 360 + 22.5) // 45) % 8

    # How near a heading the steering comes.
    TOLERANCE = 6.0

    def heading_for(course, wind):
        """The heading on compass course COURSE (0 north ... 7 north-west) where the sails
        draw best even when she is steered TOLERANCE degrees off it, with the top speed there;
        None where they barely draw."""
        best, most = None, 6
        for off in range(-15, 16):
            heading = (45 * course + off) % 360
            worst = min(drive(heading + e - wind) for e in (-TOLERANCE, 0, TOLERANCE))
            if worst >= most:
                best, most = (heading, drive(heading - wind)), worst
        return best

    def sail_course(x, y, course, top):
        """The way of the ship at (X, Y) (quarter tiles), all sail set from rest on compass
        course COURSE with top speed TOP, against the world's land: her places (x, y, seconds)
        as she enters each tile, the first where she starts; and whether she comes to lie still
        against land at the last of them (else she runs 60 tiles, or nears the map's edge)."""
        step = 1 / 20
        dx, dy = math.sin(math.radians(45 * course)), -math.cos(math.radians(45 * course))
        speed, seconds, path = 0.0, 0.0, [(x, y, 0.0)]
        ox, oy = int(x / 4), int(y / 4)
        while seconds < 40 and max(abs(int(x / 4) - ox), abs(int(y / 4) - oy)) < 60:
            seconds += step
            speed = min(top, speed + 13 * step)
            nx, ny = x + dx * speed * 0.92 * step, y + dy * speed * 0.92 * step
            tx, ty, nx4, ny4 = int(x / 4), int(y / 4), int(nx / 4), int(ny / 4)
            if (nx4, ny4) == (tx, ty):
                x, y = nx, ny
                continue
            if not inside(nx4, ny4):
                return path, False
            # Each axis beside the old tile; where both move on, the corner tile too.
            free_x = world.water(nx4, ty)
            free_y = world.water(tx, ny4) and not (free_x and nx4 != tx and not world.water(nx4, ny4))
            for free in (free_x, free_y):
                if not free:
                    speed = max(0.0, speed - 36 * step)
            x, y = nx if free_x else x, ny if free_y else y
            if (int(x / 4), int(y / 4)) != (tx, ty):
                path.append((x, y, seconds))
            if speed == 0.0:
                path.append((x, y, seconds))
                return path, True
        return path, False

    def plan(x, y, wind, refused):
        """The first leg of the fewest legs (three at most) that bring the ship at (X, Y)
        (quarter tiles) to lie still against land beside roomy open ground, the quickest of
        those; None when there is none. Each leg is sailed until the land holds her, but for
        the first, which may also end in open water some tiles on, braked there (then one more
        leg follows). The leg as (course, heading, the tile it ends on, how many tiles on she
        brakes or None). REFUSED: the courses the ship did not take from where she lies."""
        courses = [(c,) + heading_for(c, wind) for c in range(8) if heading_for(c, wind)]
        frontier, seen_tiles = [(x, y, None, 0.0, 3)], {(int(x / 4), int(y / 4))}
        while frontier:
            ahead, found = [], []
            for px, py, first, spent, legs in frontier:
                for course, heading, top in courses:
                    if first is None and course in refused:
                        continue
                    path, still = sail_course(px, py, course, top)
                    ends = [(len(path) - 1, False)] if still else []
                    if first is None:
                        ends += [(k, True) for k in range(5, len(path) - 4, 5)]
                    for k, braked in ends:
                        ex, ey, seconds = path[k]
                        at = (int(ex / 4), int(ey / 4))
                        if at in seen_tiles:
                            continue
                        seen_tiles.add(at)
                        brake = max(abs(at[0] - int(x / 4)), abs(at[1] - int(y / 4))) if braked else None
                        leg = first or (course, heading, at, brake)
                        if brake is None and landings(*at):
                            found.append((leg, spent + seconds))
                        elif legs > 1:
                            # Braking costs a few seconds more, and leaves room for one leg.
                            ahead.append((ex, ey, leg, spent + seconds + (4 if brake else 0), 2 if brake else legs - 1))
            if found:
                return min(found, key=lambda f: f[1])[0]
            frontier = ahead
        return None

    def toward_land(x, y, wind, refused):
        """Where no legs lead to a landing: the course where the sails draw (and that the ship
        did take from here) that points nearest to the closest roomy open ground in the world's
        data, as (course, heading), and how many tiles away that ground lies."""
        courses = [(c, heading_for(c, wind)[0]) for c in range(8) if heading_for(c, wind) and c not in refused]
        if not courses:
            return None, 0
        for reach in range(2, 250):
            ring = [(x + dx, y + dy) for dx in range(-reach, reach + 1) for dy in (-reach, reach)] + \
                   [(x + dx, y + dy) for dx in (-reach, reach) for dy in range(-reach + 1, reach)]
            found = [t for t in ring if inside(*t) and world.open_ground(*t) and roomy(*t)]
            if found:
                tx, ty = found[0]
                bearing = math.degrees(math.atan2(tx - x, y - ty))
                return min(courses, key=lambda c: abs((45 * c[0] - bearing + 540) % 360 - 180)), reach
        return courses[0], 60

    def within(seconds, check):
        """Whether CHECK holds within SECONDS: for a try that may well be refused (a tile the
        settler cannot step or walk to), where the next try is made at once."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if check():
                return True
            time.sleep(0.1)
        return False

    def steer(heading):
        """Turns the ship, lying still, until the game logs her heading within TOLERANCE
        degrees of HEADING: presses of Left or Right as long as the turn asks, each followed by
        the place it logged (a press the game did not take is made again, longer)."""
        hold, last = 0.0, None
        for _ in range(40):
            now = logged()[-1][2]
            turn = (heading - now + 540) % 360 - 180
            if abs(turn) <= TOLERANCE:
                return True
            hold = hold * 2 if now == last else 0.0
            last = now
            key = "Right" if turn > 0 else "Left"
            run.xdotool("keydown", key)
            time.sleep(min(1.5, max(0.05, abs(turn) / 60, hold)))
            run.xdotool("keyup", key)
            # The heading the press ended on is logged within a second of its last change.
            count = len(logged())
            within(3, lambda: len(logged()) > count)
            if hold == 0.0:
                hold = 0.05
        return False

    def sail(done, limit):
        """Holds Up until DONE(the places logged since) holds, the ship lies still again after
        getting under way, or LIMIT seconds pass; whether she got under way."""
        start = len(logged())
        run.xdotool("keydown", "Up")
        try:
            under_way = False
            end, late = time.monotonic() + limit, time.monotonic() + 10
            while time.monotonic() < end:
                new = logged()[start:]
                under_way = any(p[3] > 0 for p in new)
                if under_way and (new[-1][3] == 0.0 or done(new)):
                    break
                if not under_way and time.monotonic() > late:
                    break
                time.sleep(0.1)
            return under_way
        finally:
            run.xdotool("keyup", "Up")

    # From the world's data, the legs that bring her to lie still beside open ground, each
    # sailed on a course where the sails draw until the land holds her; where none lead there,
    # toward the nearest such ground for a while. Down brakes her before each leg; each leg is
    # planned again from where she lies, with the wind the game last logged.
    run.wait("no place of the ship logged at sea", logged)
    beside, turned, refused = None, run.mark(), {}
    for leg in range(40):
        run.focus()
        if not stopped():
            run.hold("Down", "the ship did not come to a stop", stopped)
        x, y, heading, _, wind, ux, uy = logged()[-1]
        if landings(x, y):
            beside = (x, y)
            break
        here = refused.setdefault((x, y), set())
        first = plan(ux, uy, wind, here)
        if first:
            course, heading, end, tiles = first
            what = "to lie still at %s" % (end,) if tiles is None else "%d tiles on to %s" % (tiles, end)
        else:
            first, tiles = toward_land(x, y, wind, here)
            if not first:
                # Every course refused here: the wind has turned since, perhaps.
                here.clear()
                continue
            course, heading = first
            tiles, what = min(25, max(4, tiles - 4)), "toward land"
        print("leg %d from %s, wind %.1f: course %d, heading %.1f, %s" % (leg, (x, y), wind, course, heading, what))
        if not steer(heading):
            continue
        _, _, heading, _, wind, _, _ = logged()[-1]
        # The wind may have veered meanwhile: a course it no longer serves is planned again.
        if compass(heading) != course or drive(heading - wind) < 4:
            continue

        def far_enough(new):
            """Whether she has gone TILES tiles on, or will have once braked (from the speed
            last logged, a second late at most)."""
            tx, ty, _, speed, _, _, _ = new[-1]
            gone = max(abs(tx - x), abs(ty - y))
            return gone + (speed * speed / 20 + speed) * 0.92 / 4 >= tiles

        moved = sail(far_enough if tiles else lambda new: False, 60)
        if not moved:
            here.add(course)
        # At the map's edge the helmsman brings her about with a box: closed as a player does.
        if run.places(kind="window", text=r"(?i)turn back!", since=turned):
            run.key("Escape")
            turned = run.mark()
    if not beside:
        run.fail("the ship never lay still beside open ground; her last places %s" % (
            [p[:5] for p in logged()[-5:]],))

    entry = sea.land()
    if entry != beside:
        run.fail("landed at %s, not where the ship lay (%s)" % (entry, beside))
    marked = run.output().rfind("goIntoExplorationMode (1)")

    def screen(x, y):
        """The middle of tile (X, Y) on the screen, by the view's corner the game last logged."""
        centres = list(CENTRE.finditer(run.output(), marked))
        if not centres:
            run.fail("no view corner logged on the local map")
        left, top = int(centres[-1].group(1)), int(centres[-1].group(2))
        # The view stays inside the world, as the game keeps it (the line tells where it was
        # asked to go).
        left = min(max(left, 0), width * tile - sea.view_w)
        top = min(max(top, 0), height * tile - sea.h)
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

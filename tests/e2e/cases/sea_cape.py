"""The first voyage of a story game, from the title screen: "New game", the story skipped and
the tutorial declined bring the party to Cape Verity. The world map opened there shows the land
round the town and the party in it, and zooms to 4x. The captain charters his ship, the docks put
the member aboard, and the travel button's "Sail out to sea" puts her to sea beside the town; the
land button calls at the town again. Out once more, she is brought onto the heading the wind
fills that leads most to the south, away from the island, and Up is held for ten seconds: she
makes way from where she set out, with no "Turn back!" box on the way. Then she sails back, on
the courses the wind fills, to where she first put to sea, and the land button calls at a town
from there.
    sea_cape.py SCALE GAME XCLOSE DATA"""
import math
import re
import sys
import time

import e2elib
import story
from town import Town, light_share

SEA_LINE = re.compile(r"^Sea: lead ship at \(([-\d.]+), ([-\d.]+)\), tile \((-?\d+), (-?\d+)\), heading ([-\d.]+), "
                      r"speed ([-\d.]+), wind ([-\d.]+)$", re.M)
TOWN_UI = r"^### CREATE TOWN UI ###$"
EDGE = r"Turn back!"
# The id of the screen transition that calls at a town from the sea.
BACK_TO_TOWN = "6"
# The game calls at the first town in reach, by its index: Cape Verity is town 2.
CALLED = r"^Sea: called at town %s$"
LANDED = r"^entryPoint for ship \d+ = "
# Back by sea: within NEAR tiles of where she first put to sea (a few tiles off the town, which
# the land button calls at from 16 tiles round it) she is stopped to call at the town; from
# SLOW_FROM tiles on she sails slowly, braking above the speed SLOW.
NEAR, SLOW_FROM, SLOW = 10.0, 18.0, 10.0


def centre_of(rect):
    return rect[0] + rect[2] // 2, rect[1] + rect[3] // 2


def lead(run):
    """The lead ship's last reported place: (x, y, tile x, tile y, heading, speed, wind)."""
    found = SEA_LINE.findall(run.output())
    return tuple(float(v) for v in found[-1]) if found else None


def sea_lines(run):
    return len(SEA_LINE.findall(run.output()))


def angle_off(a, b):
    """The signed turn from heading A to heading B, -180 to 180."""
    return (b - a + 540.0) % 360.0 - 180.0


with e2elib.Run("sea cape x%s" % sys.argv[1], hide=r"^\((SpriteManager|SoundManager)\)|^getRootWidget|^Placed ") as run:
    t = Town(run, e2elib.arguments(4))
    s, w, h = t.s, t.w, t.h
    story.into_town(run, t)

    # The world map from the town: the land and sea round the town drawn (the paper's light
    # colour), not the fog of an unknown world; then the 4x zoom; Escape back to the town.
    palettes = run.lines(r"^Changing to pal")
    opened = run.transitions("9")
    run.click(*t.location("WORLD_MAP"))
    run.wait_more(r"^Changing to pal", palettes, "the map button did not open the world map")
    # The dissolve into the map has ended: a look before would see its tiles.
    run.wait_uncovered(opened, "the world map's opening did not end", "9")
    run.park()
    middle = (w // 4, h // 4, w // 2, h // 2)
    run.wait_shot("the world map showed no land or sea round the town",
                  lambda shot: light_share(shot, middle) >= 15 or "%d%% light" % light_share(shot, middle),
                  "worldmap_town")
    before = run.grab()
    zoomed = run.mark()
    run.key("3")
    run.wait_change("key 3 did not zoom the world map", before, "worldmap_town_4x", middle)
    # The three towns' names, a few cells apart at this zoom, stand apart where the map tells.
    names = {}

    def all_named():
        for _, ident, _, rect, text in run.places(kind="label", since=zoomed):
            names[ident] = (rect, text)
        return len([t for r, t in names.values() if t in ("Harrowmouth", "Saltmarsh Landing", "Cape Verity")]) == 3
    run.wait("the 4x map told no place of the three towns' names", all_named,
             seen=lambda: "labels: %s" % sorted(names.values()))
    told = sorted(names.values())
    for i, ((ax, ay, aw, ah), a) in enumerate(told):
        for (bx, by, bw, bh), b in told[i + 1:]:
            if ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah:
                run.fail("on the 4x map %r at %s runs into %r at %s" % (a, (ax, ay, aw, ah), b, (bx, by, bw, bh)))
    palettes = run.lines(r"^Changing to pal")
    run.key_until("Escape", r"^Changing to pal", "Escape did not close the world map")
    run.park()

    # The captain charters his ship; the docks put a member aboard.
    t.conversation(2, r"dialogs/captain/main\.lua", 1, "captain")
    t.harbour_menu()
    shown = run.mark()
    run.click_place("the harbour menu showed no docks button", kind="button", ident="showDocksBtn")
    docks = run.wait_place("the docks window did not open", kind="window", since=shown, text=r"(?i).*docks.*")
    run.grab("docks")
    # The member ashore, chosen in the shore list, goes aboard by the embark button.
    run.click_place("the docks listed no member ashore", kind="row", text=r"Mara Kell", since=shown)
    before = run.grab()
    run.click_place("the docks showed no embark button", kind="button", ident=run.named_id("GuiId.DOCKS_EMBARK"),
                    since=shown)
    run.park()
    run.wait_change("the embark button changed nothing in the docks", before, "docks_aboard", docks, least=20)
    run.click_place("the docks showed no Done button", kind="button", text=r"Done", since=shown)
    run.park()

    def sail_out(name):
        """The travel button's window, its "Sail out to sea", and the sea: the lead ship's
        first report."""
        before = run.lines(r"^Town: sailing out of town 2$")
        opened = run.mark()
        run.click(*t.location("TRAVEL"))
        run.click_place("the sailing window offered no way out to sea", kind="button", ident="sailOutTownBtn",
                        since=opened)
        run.park()
        run.wait_more(r"^Town: sailing out of town 2$", before, "the sailing window did not sail out of Cape Verity")
        # A ship put to sea on the very place and heading of her last report makes no new one.
        run.wait("the lead ship made no report at sea", lambda: sea_lines(run) > 0)
        # The sailing tips, one after the other, closed by Return as they come.
        run.grab(name)

    def filled(report):
        """The headings the wind of REPORT fills: before it, and 142 degrees off it either side."""
        wind = report[6]
        return [wind % 360.0, (wind + 142.0) % 360.0, (wind + 218.0) % 360.0]

    def until_report(key):
        """KEY held until the lead ship's next report (a ship at rest makes none: a few seconds
        at the most)."""
        before = sea_lines(run)
        run.xdotool("keydown", key)
        try:
            deadline = time.monotonic() + 3.0
            while sea_lines(run) == before and time.monotonic() < deadline:
                time.sleep(0.05)
        finally:
            run.xdotool("keyup", key)

    def turn_toward(course):
        """Whether the heading lies within 8 degrees of COURSE; if not, a short turn toward it,
        and the next report tells how far it went."""
        off = angle_off(lead(run)[4], course)
        if abs(off) <= 8.0:
            return True
        before = sea_lines(run)
        key = "Right" if off > 0 else "Left"
        run.xdotool("keydown", key)
        time.sleep(0.12 if abs(off) < 30 else 0.4 if abs(off) < 60 else 0.8)
        run.xdotool("keyup", key)
        deadline = time.monotonic() + 5.0
        while sea_lines(run) == before and time.monotonic() < deadline:
            time.sleep(0.1)
        return False

    def call_at_town(what, name, town=r"\d+"):
        """The land button, where the game placed it, until the game calls at a town (TOWN, a
        pattern of its index); that town shown once the covering transition has ended."""
        called, landed, shown = run.lines(CALLED % r"\d+"), run.lines(LANDED), run.transitions(BACK_TO_TOWN)
        run.click_place_until(what, lambda: run.lines(CALLED % r"\d+") > called or run.lines(LANDED) > landed,
                              kind="button", ident=run.named_id("GuiId.SEA_LAND"))
        if run.lines(LANDED) > landed:
            run.fail("%s: the land button landed on the island" % what)
        if not re.fullmatch(CALLED % town, run.last_line(CALLED % r"\d+")):
            run.fail("%s: %s" % (what, run.last_line(CALLED % r"\d+")))
        run.park()
        run.wait_uncovered(shown, "the town was not shown", BACK_TO_TOWN)
        run.grab(name)

    sail_out("sea_near_town")
    run.wait("the lead ship made no report at sea", lambda: sea_lines(run) > 0)
    start = lead(run)
    print("sailed out at %s" % (start,))
    # Beside the town: its name is drawn on the sea; the land button calls at it.
    call_at_town("the land button beside Cape Verity did not call at it", "back_in_town", "2")

    # Out again, with Up held: she is first brought onto the heading the wind fills that leads
    # most to the south, away from the island (the wind behind her, or 142 degrees either side of
    # it: the reaches), the wind read afresh from every report while it settles; then Up is held
    # for ten seconds by the clock, the heading kept on that course. She makes way, and no edge
    # of the world turns her back on the way.
    sail_out("sea_again")
    boxes = len(run.places(kind="window", text=r".*%s.*" % EDGE))

    def southward(report):
        return max(filled(report), key=lambda c: -math.cos(math.radians(c)))
    run.wait("the ship did not come onto a southern course the wind fills",
             lambda: turn_toward(southward(lead(run))))
    x0, y0, tx0, ty0, heading, speed, wind = lead(run)
    held = time.monotonic()

    def far():
        if time.monotonic() - held >= 10:
            return True
        turn_toward(southward(lead(run)))
        return False
    run.hold("Up", "Up could not be held for ten seconds", far)
    end = lead(run)
    print("sailed from tile (%d, %d) to (%d, %d), speed %.1f" % (tx0, ty0, end[2], end[3], end[5]))
    # Ten seconds at a few knots: some tiles at the least, on a slow machine too.
    if math.hypot(end[2] - tx0, end[3] - ty0) < 4:
        run.fail("the ship made no way in ten seconds of Up held on a heading the wind fills")
    run.grab("sea_far")
    if len(run.places(kind="window", text=r".*%s.*" % EDGE)) > boxes:
        run.fail("a \"Turn back!\" box opened on the way out of Cape Verity")

    # And back by sea: she sails for where she first put to sea, where the land button called at
    # the town, on the courses the wind fills that lead most toward it (tacking where it lies up
    # the wind), slowed near it and stopped there by Down; the land button calls at the first
    # town in reach there (Cape Verity, or its neighbour where she comes in nearer to that).
    home = (start[0] / 4.0, start[1] / 4.0)

    def away(report):
        return math.hypot(report[0] / 4.0 - home[0], report[1] / 4.0 - home[1])
    tack = {"course": None, "blocked": {}, "still": 0}

    def homeward(report):
        """The filled course that leads most toward home; the tack she is on is kept until the
        other leads clearly more (once she has crossed the line up the wind to home). A course
        on which she has not left her tile for three reports under sail (land ahead) is left
        for a few reports; where every course is so blocked she sails on the best of them all,
        to come round the land."""
        bearing = math.degrees(math.atan2(home[0] - report[0] / 4.0, report[1] / 4.0 - home[1]))
        courses = [c for c in filled(report) if all(abs(angle_off(c, b)) > 30.0 for b in tack["blocked"])] or \
            [c for c in filled(report)]
        gain = lambda c: math.cos(math.radians(c - bearing))
        best = max(courses, key=gain)
        if tack["course"] is not None:
            kept = min(courses, key=lambda c: abs(angle_off(c, tack["course"])))
            if gain(kept) > 0.0 and gain(best) - gain(kept) < 0.3:
                best = kept
        tack["course"] = best
        return best

    def stopped():
        return lead(run)[5] == 0.0

    def home_reached():
        report = lead(run)
        if away(report) <= NEAR:
            run.hold("Down", "Down did not stop the ship near Cape Verity", stopped)
            return away(lead(run)) <= NEAR
        if not turn_toward(homeward(report)):
            return False
        # Full sail far off; near home slowly, braking while she is faster than that.
        sail = away(report) > SLOW_FROM or report[5] <= SLOW
        until_report("Up" if sail else "Down")
        tack["blocked"] = {c: n - 1 for c, n in tack["blocked"].items() if n > 1}
        tack["still"] = tack["still"] + 1 if sail and lead(run)[2:4] == report[2:4] else 0
        if tack["still"] >= 3:
            tack["blocked"][tack["course"]] = 6
            tack["still"], tack["course"] = 0, None
        return False
    run.wait("the ship did not sail back to where she put to sea beside Cape Verity", home_reached,
             seen=lambda: "the lead ship at %s, home %s" % (lead(run), home))
    print("back at tile (%d, %d)" % lead(run)[2:4])
    if len(run.places(kind="window", text=r".*%s.*" % EDGE)) > boxes:
        run.fail("a \"Turn back!\" box opened on the way back to Cape Verity")
    run.grab("sea_back")
    call_at_town("the land button back beside Cape Verity called at no town", "town_again")
    print(run.last_line(CALLED % r"\d+"))
    run.close()

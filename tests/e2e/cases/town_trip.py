"""A trip out of town 2 driven by the game's own scripts: "Load game" of the party in town 2; the
tavern's chat lists its people (the innkeeper first, the harbour master second: choosing a row
starts that person's conversation); the harbour master, asked about the ale, ungreys the
harbour's schedule button; the schedule's travel button books the season's ship and starts the
trip, whose deck scene names its destination town; Escape, and the arrival there; the game saved
there and loaded again holds less gold than the 500 it had: the fare was charged. No script
error is printed on the way.
    town_trip.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import re
import sys
import time

import e2elib
from town import Town

START_GOLD = 500.0


def light_share(shot, rect):
    """The per cent of the rectangle's pixels in a light colour: the windows' fill."""
    counts = shot.colours(rect)
    total = sum(counts.values())
    light = sum(n for c, n in counts.items() if sum(c) >= 500)
    return 100 * light // total if total else 0


def even(v):
    return v - v % 2 if v >= 0 else -((-v) - (-v) % 2)


with e2elib.Run("town trip x%s" % sys.argv[1], hide=r"^\((SpriteManager|SoundManager)\)|^getRootWidget") as run:
    t = Town(run, e2elib.arguments(5))
    s, w, h = t.s, t.w, t.h
    t.start(["town2"])
    t.load(0, "title")
    if not run.lines(r"^### CREATE TOWN UI ###$"):
        run.fail("the town save did not open the town")
    if run.last_line(r"^\tTreasure: ") != "\tTreasure: %.2f" % START_GOLD:
        run.fail("the save did not hold %.2f gold: %s" % (START_GOLD, run.last_line(r"^\tTreasure: ")))

    buttons_y = h - 45 * s - 12 * s + 45 * s // 2
    first_x = (w - (5 * 44 + 4 * 6) * s) // 2 // s * s + 44 * s // 2

    def button(i):
        """The HUD's location buttons: tavern, harbour, travel, map, quests."""
        return first_x + i * 50 * s, buttons_y

    def middle(width, height):
        """A layout's window of WIDTH x HEIGHT (unscaled) in the middle third of the screen."""
        third = h // 3
        return (even((w - width * s) // 2), even(third // 2 + third - height * s // 2), width * s, height * s)

    def wait_window(what, rect, name, band=None):
        """Waits until the window shows: its light colour in a band below its title."""
        x, y, width, height = band or (8, 20, rect[2] // s - 16, 12)
        area = (rect[0] + x * s, rect[1] + y * s, width * s, height * s)

        def test(shot):
            share = light_share(shot, area)
            return share >= 40 or "%d%% light in %s: %s" % (share, list(area), shot.describe(area))
        run.wait_shot(what, test, name)

    def changes(point, rect, what, name, least=20):
        """Clicks POINT until the screen changes in RECT: a click made while a screen transition
        still dissolves is dropped, and a player clicks again."""
        before = run.grab(name + "_before")
        state = {"next": 0.0}

        def changed():
            if run.grab(name).differs(before, rect) >= least:
                return True
            if time.monotonic() >= state["next"]:
                run.click(*point)
                run.park()
                state["next"] = time.monotonic() + 3
            return False
        run.wait(what, changed)

    tavern = (262, 409)

    def tavern_menu():
        """The tavern button until the menu pinned over the tavern shows: its corner."""
        vx, vy = t.camera(tavern)
        x = tavern[0] * s - vx - 223 * s // 2
        y = (tavern[1] - 16) * s - vy - 16 * s - 90 * s
        band = (x + 10 * s, y + 70 * s, 200 * s, 14 * s)
        before = run.grab("tavernmenu_before")
        state = {"next": 0.0, "seen": ""}

        def shown():
            shot = run.grab("tavernmenu")
            if light_share(shot, band) >= 30 and shot.differs(before, band) >= band[2] * band[3] // 2:
                return True
            state["seen"] = shot.describe(band)
            if time.monotonic() >= state["next"]:
                run.click(*button(0))
                run.park()
                state["next"] = time.monotonic() + 4
            return False
        run.wait("the tavern menu did not open", shown, seen=lambda: state["seen"])
        return x, y

    chat = middle(220, 150)
    talk = middle(400, 196 + 22 * 3)

    def conversation(row, script, answers, name):
        """The chat's row ROW (0 first), whose person's conversation runs SCRIPT; the first
        answer ANSWERS times, after which the first answer is leaving, which gives the town
        back."""
        corner = tavern_menu()
        run.click(corner[0] + (169 + 22) * s, corner[1] + (22 + 22) * s)
        wait_window("the chat window did not open", chat, name + "_chat")
        run.click_for(chat[0] + 100 * s, chat[1] + (40 + 1 + 13 * row + 6) * s, r"^\t%s$" % script,
                      "the chat's row %d started no conversation of %s" % (row, script))
        wait_window("the conversation did not show", talk, name + "_talk", band=(150, 120, 200, 16))
        for i in range(answers):
            changes((talk[0] + 266 * s, talk[1] + (172 + 9) * s), (talk[0] + 144 * s, talk[1] + 40 * s, 244 * s, 120 * s),
                    "the answer changed nothing", "%s_answer%d" % (name, i))
        changes((talk[0] + 266 * s, talk[1] + (172 + 9) * s), (talk[0] + 150 * s, talk[1] + 120 * s, 200 * s, 16 * s),
                "leaving did not end the conversation", name + "_leave", least=200 * s * 16 * s // 2)

    # The chat lists the innkeeper first and the harbour master second; asked about the ale, the
    # harbour master ungreys the schedule.
    # The innkeeper: the rooms, then his word for the party; after that leaving is the only
    # answer.
    conversation(0, r"dialogs/innkeeper/main\.lua", 2, "innkeeper")
    conversation(1, r"dialogs/harbourmaster/main\.lua", 1, "harbourmaster")

    # The harbour's menu, pinned over the harbour once the camera has glided there.
    harbour_screen = (0, 0, w, h - 60 * s)
    run.click(*button(1))
    run.park()
    run.wait_rest("the camera did not settle at the harbour", "harbour", harbour_screen, still=400)
    vx, vy = t.camera((150, 295))
    hx, hy = 150 * s - vx - 60 * s, 300 * s - vy - 90 * s
    run.click_for(hx + (63 + 22) * s, hy + (22 + 22) * s, r"^scheduleTable->getSelectedRow\(\) = 0$",
                  "the schedule button stayed greyed after the harbour master's talk")
    schedule = middle(230, 150)
    run.click_for(schedule[0] + (120 + 49) * s, schedule[1] + (108 + 9) * s, r"^Travelling from 2 to \d$",
                  "the travel button started no trip")
    run.park()
    destination = run.last_line(r"^Travelling from 2 to \d$")[-1]
    deck = (w // 2 - 100 * s, h // 2 - 100 * s, 200 * s, 200 * s)
    run.wait_shot("the deck scene was not drawn", lambda shot: len(shot.colours(deck)) >= 2 or shot.describe(deck),
                  "deck")
    # The destination's name, in the light colour on the dark below the deck, under the line
    # "travelling to".
    name_band = (w // 2 - 80 * s, h // 2 + 147 * s, 160 * s, 6 * s)

    def name_shown(shot):
        share = light_share(shot, name_band)
        return share >= 3 or "%d%% light in %s: %s" % (share, list(name_band), shot.describe(name_band))
    run.wait_shot("the travel screen showed no destination name", name_shown, "destination")
    run.key("Escape")
    run.wait_line(r"^Travel destinationID = %s$" % destination, "the trip did not arrive in town %s" % destination)

    def town_shown(shot):
        counts = shot.colours(harbour_screen)
        top = counts.most_common(1)[0][1] * 100 // max(1, sum(counts.values()))
        return top < 80 or "%d%% of one colour" % top
    run.wait_shot("the other town was not shown", town_shown, "arrived")

    # The fare: the gold saved in the other town and read back.
    t.save("trip")
    t.load(1, "window")
    gold = float(run.last_line(r"^\tTreasure: ").split(":")[1])
    if not gold < START_GOLD:
        run.fail("no fare was charged: %.2f gold after the trip" % gold)
    print("the trip to town %s cost %.2f gold" % (destination, START_GOLD - gold))
    # A script's error is printed as its chunk's name and line: "<file>.lua:<n>: ..." or
    # "[string ...]:<n>: ...".
    errors = [line for line in run.output().splitlines() if re.search(r"(\.lua|\])\:\d+: ", line)]
    if errors:
        run.fail("script errors: %s" % errors[:3])
    run.close()

"""The town runs' steps: the game started on a copy of data/ with the town saves, a save opened
from the title screen's "Load game", and the town screen read against the town's own picture:
each grey of the picture shows in one colour of the palette, so where the screen keeps to the
picture nothing is drawn over it, and where it does not something is (a ship, a member, smoke).
    case.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import os
import re
import time
from collections import Counter

import e2elib

CREAM = "232,221,194"
# Town 2's picture and the camera's start: its harbour view point, 5 pixels higher, in the
# middle of the screen, kept inside the picture (a screen wider than it sits at its far edge).
PICTURE = "town/background.png"
HARBOUR = (150, 300 - 5)
# Where things stand on town 2's picture (unscaled picture pixels): the first vessel, the
# second (the one in the yard of the town saves), the second member, a chimney's smoke and a
# stretch of meadow nothing is drawn on.
SHIP = (180, 296, 36, 28)
YARD = (222, 328, 22, 20)
MEMBER = (154, 296, 16, 16)
SMOKE = (266, 334, 20, 44)
MEADOW = (600, 150, 120, 80)
# The tavern's door, where its menu is pinned.
TAVERN = (262, 409)
# Town 1's picture, its harbour's view point and its tavern's door.
TOWN1 = ("town/background3.png", (693, 353), (118, 578))


def location_id(run, name):
    """The id of the town's location button NAME (TAVERN, HARBOUR, TRAVEL, WORLD_MAP or QUESTS)
    as the game tells it when it builds the town's interface ("TAVERN_BUTTON = <id>")."""
    pattern = r"^%s_BUTTON = -?\d+$" % name
    run.wait_line(pattern, "the town told no id of its %s button" % name.lower())
    return int(run.last_line(pattern).split("=")[1])


def location_button(run, name):
    """The rectangle of the town's location button NAME where the game reports it."""
    ident = location_id(run, name)
    return run.wait_place("the town shows no %s button" % name.lower(), kind="button", ident=ident)


def pinned_menu(run, location, menu):
    """Clicks the town's location button LOCATION (TAVERN, HARBOUR) until the game shows the
    menu MENU (a name) it pins over the picture where the camera comes to rest, and waits until
    the menu stands still; returns the mark before the last click and the menu's rectangle."""
    state = {"since": run.mark()}

    def press():
        state["since"] = run.mark()
        x, y, w, h = location_button(run, location)
        run.click(x + w // 2, y + h // 2)
        run.park()
    run.press_until("the %s button opened no menu" % location.lower(), press,
                    lambda: run.places(kind="window", ident=menu, since=state["since"]), every=5.0)
    still = {"place": None, "at": 0.0}

    def standing():
        place = run.places(kind="window", ident=menu, since=state["since"])[-1][3]
        if place != still["place"]:
            still["place"], still["at"] = place, time.monotonic()
        return time.monotonic() - still["at"] >= 1.0
    run.wait("the %s menu did not stand still" % location.lower(), standing)
    return state["since"], still["place"]


def colour_share(shot, rect, keep):
    """The per cent of the rectangle's pixels whose colour KEEP holds."""
    counts = shot.colours(rect)
    total = sum(counts.values())
    return 100 * sum(n for c, n in counts.items() if keep(c)) // total if total else 0


def light_share(shot, rect):
    """The per cent of the rectangle's pixels in a light colour: the windows' fill."""
    return colour_share(shot, rect, lambda c: sum(c) >= 500)


def dark_share(shot, rect):
    """The per cent of the rectangle's pixels in a dark colour: the windows' title bars."""
    return colour_share(shot, rect, lambda c: sum(c) < 300)


def read_png_greys(path):
    """The first channel of an 8-bit RGBA or RGB picture, as rows of bytes."""
    width, height, channels, rows = e2elib.read_png(path)
    return width, height, [bytes(row[0::channels]) for row in rows]


class Town:
    """One town run: the window's size for the scale, the picture, and the camera's place."""

    def __init__(self, run, args, town=2):
        """ARGS: SCALE GAME XCLOSE DATA [SAVES_FOLDER] and a list of the rest (a run from the
        title's "New game" has no saves folder). TOWN: the town the run is in, 2 or 1."""
        scale, game, xclose, data = args[:4]
        saves, self.extra = (args[4] if len(args) > 5 else None), args[-1]
        self.run, self.game, self.saves = run, game, saves
        s = self.s = run.scale = int(scale)
        run.xclose = xclose
        self.data = data
        # At scale 1 a screen smaller than the picture lets the camera move both ways.
        self.w, self.h = (800, 480) if s == 1 else (1280, 720)
        run.parking = (self.w // 2, 2)
        picture, self.harbour, self.tavern = (PICTURE, (150, 300), TAVERN) if town == 2 else TOWN1
        self.pw, self.ph, self.greys = read_png_greys(os.path.join(data, picture))
        self.view = self.camera((self.harbour[0], self.harbour[1] - 5))

    def camera(self, point):
        """The view's corner centred on the picture point, kept inside the picture."""
        s = self.s
        x = min(max(point[0] * s - self.w // 2, 0), self.pw * s - self.w)
        y = min(max(point[1] * s - self.h // 2, 0), self.ph * s - self.h)
        return x, y

    def start(self, saves):
        run = self.run
        run.copy_data(self.data, saves=[os.path.join(self.saves, name + ".sav") for name in saves])
        run.write_settings(self.w, self.h, self.s)
        run.start_title(self.game)

    def wait_near(self, what, name, want, rect, least):
        """Screenshots until LEAST per cent of the rectangle is near the colour: the season
        tints the palette a little, so a window's cream is not the same in every game."""
        want = e2elib.colour(want)

        def test(shot):
            counts = shot.colours(rect)
            near = sum(n for c, n in counts.items() if all(abs(a - b) <= 10 for a, b in zip(c, want)))
            share = 100 * near // max(1, sum(counts.values()))
            return share >= least or "%d%% near %s in %s: %s" % (share, list(want), list(rect), shot.describe(rect))
        self.run.wait_shot(what, test, name)

    def location(self, name):
        """The middle of the town's location button NAME (TAVERN, HARBOUR, TRAVEL, WORLD_MAP or
        QUESTS) where the game reports it."""
        x, y, w, h = location_button(self.run, name)
        return x + w // 2, y + h // 2

    def load(self, row, what):
        """"Load game" on the title screen (WHAT "title") or in the File menu: the save in ROW
        (0 the first), its Load."""
        run = self.run
        if what == "title":
            run.load_from_title(row=row)
        else:
            run.load_in_window(row=row, since=self.file_row("Load game", "loadWnd"))

    def file_row(self, row, window):
        """The menu bar's File menu, then its row ROW ("Save game", "Load game"), pressed again
        until the game shows WINDOW (a name); returns the mark before the last press."""
        run = self.run
        state = {}
        self.bar_row("File", row, lambda: run.places(kind="window", ident=window, since=state["since"]), state)
        return state["since"]

    def bar_row(self, title, row, done, state=None):
        """The menu bar's title TITLE, then its row ROW (a pattern), each where the game places
        it, pressed again until DONE() holds; STATE["since"] is the mark before the last press."""
        run = self.run
        state = {} if state is None else state
        state["since"] = run.mark()

        def press():
            since = state["since"] = run.mark()
            run.click_place("the menu bar has no %s" % title, kind="button", text=title)
            run.click_place("%s opened no menu" % title, kind="row", text=row, since=since)
            run.park()
        run.press_until("%s, \"%s\" was not taken" % (title, row), press, done, every=6.0)

    def save(self, name, key=False):
        """File, "Save game" (KEY: F5): the "new" row, the save button, the name, its save
        button; the save's path."""
        run = self.run
        if key:
            since = run.mark()
            run.key_until("F5", r"^Placed window %d " % e2elib.name_id("saveWnd"), "F5 opened no save window")
            run.park()
        else:
            since = self.file_row("Save game", "saveWnd")
        return run.save_in_window(name, since)

    def treasure(self):
        """The party's gold as the last loaded save printed it."""
        return float(self.run.last_line(r"^\tTreasure: ").split(":")[1])

    def script_errors(self):
        """Fails the run on any script error printed: a chunk's name and line, "<file>.lua:<n>:
        ..." or "[string ...]:<n>: ..."."""
        errors = [line for line in self.run.output().splitlines() if re.search(r"(\.lua|\])\:\d+: ", line)]
        if errors:
            self.run.fail("script errors: %s" % errors[:3])

    # --- The town's scripts: the tavern's chat, the harbour's schedule, a trip, the journal ----

    def wait_window(self, what, rect, name, band=None):
        """Waits until the window shows: its light colour in a band below its title and, for a
        window with a title bar (no BAND given), the bar's dark colour. A winter town is as light
        as a window, so the light band alone is no sign of it."""
        run, s = self.run, self.s
        x, y, width, height = band or (8, 20, rect[2] // s - 16, 12)
        area = (rect[0] + x * s, rect[1] + y * s, width * s, height * s)
        # The middle rows of the title bar, clear of its ends; its title takes a small part.
        bar = None if band else (rect[0] + 16 * s, rect[1] + 10 * s, rect[2] - 32 * s, 4 * s)

        def test(shot):
            share = light_share(shot, area)
            dark = dark_share(shot, bar) if bar else 100
            return (share >= 40 and dark >= 60) or "%d%% light in %s: %s; %d%% dark in the title bar %s" % (
                share, list(area), shot.describe(area), dark, bar and list(bar))
        run.wait_shot(what, test, name)

    def changes(self, point, rect, what, name, least=20):
        """Clicks POINT until the screen changes in RECT: a click made while a screen transition
        still dissolves is dropped, and a player clicks again."""
        run = self.run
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

    def pinned_menu(self, location, menu):
        """Clicks the location button LOCATION (TAVERN, HARBOUR) until the game shows the menu
        MENU (a name) it pins over the picture (see pinned_menu); returns the mark before the
        last click."""
        return pinned_menu(self.run, location, menu)[0]

    def menu_button(self, location, menu, button):
        """The middle of the button BUTTON (a name) of the menu MENU that the location button
        LOCATION pins over the picture (see pinned_menu), where the game reports it."""
        since = self.pinned_menu(location, menu)
        x, y, w, h = self.run.wait_place("the %s menu has no %s" % (location.lower(), button), kind="button",
                                         ident=button, since=since)
        return x + w // 2, y + h // 2

    def conversation(self, row, script, answers, name):
        """The tavern chat's row ROW (0 first), whose person's conversation runs SCRIPT; the
        first answer ANSWERS times, after which the first answer is leaving, which gives the
        town back. Every window, row and answer where the game reports it."""
        run = self.run
        since = self.pinned_menu("TAVERN", "tavernMenu")
        run.click_place_until("the chat button opened no chat window", lambda: run.places(
            kind="window", ident="townchatWnd", since=since), kind="button", ident="townchatBtn", since=since)
        run.park()
        chat = run.wait_place("the chat window did not open", kind="window", ident="townchatWnd", since=since)
        self.wait_window("the chat window did not show", chat, name + "_chat")
        people = run.wait("the chat lists nobody", lambda: run.rows_inside(chat, since))
        talked = run.lines(r"^\t%s$" % script)
        opened = run.mark()
        run.click_place_until("the chat's row %d started no conversation of %s" % (row, script),
                              lambda: run.lines(r"^\t%s$" % script) > talked, kind="row", ident=row,
                              owner=people[0][2], since=since)
        run.park()
        for i in range(answers):
            opened = self.answer(1, opened, "%s_answer%d" % (name, i))
        self.leave_conversation(opened, "leaving did not end the conversation")

    def answer(self, option, since, name):
        """The conversation's answer OPTION (1 the first) of the page shown after SINCE, pressed
        again until the page goes; returns the mark before the press that took."""
        run = self.run
        page = run.wait_place("the conversation did not show", kind="window", ident="dialogWnd", since=since)
        self.wait_window("the conversation did not show", page, name, band=(150, 120, 200, 16))
        state = {"since": run.mark()}

        def press():
            state["since"] = run.mark()
            run.click_place("the conversation has no answer %d" % option, kind="button",
                            ident="dialogOption%d" % option, since=since)
            run.park()
        run.press_until("the answer %d changed nothing" % option, press,
                        lambda: run.gone("dialogWnd", state["since"]), every=5.0)
        return state["since"]

    def leave_conversation(self, since, what):
        """Clicks the leaving answer (the first) of the conversation's page shown after SINCE
        until its screen transition has covered it, and waits until the town is uncovered
        again."""
        run = self.run
        ident = str(e2elib.name_id("end_dialog"))
        shown = run.transitions(ident)
        x, y, w, h = run.wait_place("the conversation has no answer to leave by", kind="button",
                                    ident="dialogOption1", since=since)
        run.click_for(x + w // 2, y + h // 2, r"^LOGIC TRANS END \(ID: %s\)$" % ident, what)
        run.park()
        run.wait_uncovered(shown, "%s: the town was not uncovered again" % what, ident)

    def tavern_people(self):
        """The chat lists the innkeeper first and the harbour master second. The innkeeper: the
        rooms, then his word for the party; after that leaving is the only answer. The harbour
        master, asked about the ale, ungreys the harbour's schedule."""
        self.conversation(0, r"dialogs/innkeeper/main\.lua", 2, "innkeeper")
        self.conversation(1, r"dialogs/harbourmaster/main\.lua", 1, "harbourmaster")

    def harbour_menu(self):
        """The harbour button, the camera at rest at the harbour; the corner of the menu pinned
        there (three buttons wide in town 1, the yard's; two elsewhere) where the game reports
        it."""
        since = self.pinned_menu("HARBOUR", "harbourMenu")
        return self.run.places(kind="window", ident="harbourMenu", since=since)[-1][3][:2]

    def pass_season(self):
        """The tavern menu's pass-season button (the innkeeper's talk ungreys it): the palette
        changes, and the season's screen transition ends (a screen still changing would pass
        for the next menu)."""
        run = self.run
        palettes = run.lines(r"^Changing to pal")
        ended = run.transitions("3")
        # Clicked again only long after a season would have passed: a second would pass another.
        run.click_for(*self.menu_button("TAVERN", "tavernMenu", "passSeasonBtn"), r"^Changing to pal",
                      "the pass-season button passed no season", every=15.0)
        run.wait_uncovered(ended, "the season's screen transition did not end", "3")
        run.park()

    def trip(self):
        """The harbour's menu, pinned over the harbour once the camera has glided there; its
        schedule button, and the schedule's travel button booking the season's ship; the deck
        scene with the destination's name; Escape, and the arrival there. The destination's
        number."""
        run = self.run
        since = self.schedule()
        run.click_place_for(r"^Travelling from 2 to \d$", "the travel button started no trip", kind="button",
                            ident="travelBtn", since=since)
        run.park(drawn=False)  # the deck shows no pointer
        destination = run.last_line(r"^Travelling from 2 to \d$")[-1]
        self.ride(destination, "arrived", named=True)
        return destination

    def schedule(self):
        """The harbour menu's schedule button (the harbour master's talk ungreys it), pressed
        again until the schedule window lists its departures; returns the mark before."""
        run = self.run
        since = run.mark()
        run.click_for(*self.menu_button("HARBOUR", "harbourMenu", "showScheduleBtn"),
                      r"^scheduleTable->getSelectedRow\(\) = 0$",
                      "the schedule button stayed greyed after the harbour master's talk")
        run.wait_place("the schedule window was not placed", kind="window", ident="scheduleWnd", since=since)
        return since

    def ride(self, destination, shot, named=False):
        """A trip under way to town DESTINATION: the deck scene drawn (with NAMED, the
        destination's name in the light colour below it, under "travelling to"); Escape ends
        the trip, and the town arrived in replaces the deck (screenshot SHOT)."""
        run, s, w, h = self.run, self.s, self.w, self.h
        deck = (w // 2 - 100 * s, h // 2 - 100 * s, 200 * s, 200 * s)
        run.wait_shot("the deck scene was not drawn", lambda shot: len(shot.colours(deck)) >= 2 or shot.describe(deck),
                      "deck")
        if named:
            name_band = (w // 2 - 80 * s, h // 2 + 147 * s, 160 * s, 6 * s)

            def name_shown(shot):
                share = light_share(shot, name_band)
                return share >= 3 or "%d%% light in %s: %s" % (share, list(name_band), shot.describe(name_band))
            run.wait_shot("the travel screen showed no destination name", name_shown, "destination")
        run.key("Escape")
        run.wait_line(r"^Travel destinationID = %s$" % destination, "the trip did not arrive in town %s" % destination)
        screen = (0, 0, w, h - 60 * s)

        def town_shown(shot):
            # The covering transition gone: no one colour fills the screen any more.
            counts = shot.colours(screen)
            top = counts.most_common(1)[0][1] * 100 // max(1, sum(counts.values()))
            return top < 80 or "%d%% of one colour" % top
        run.wait_shot("town %s was not shown" % destination, town_shown, shot)

    def journal(self, quest):
        """View, Journal (the menu bar's title and its row where the game places them) opens the
        book, which lists QUEST on its pages; Escape closes it."""
        run, s, w, h = self.run, self.s, self.w, self.h
        # The book's right page, in the middle of the screen.
        page = (w // 2 + 20 * s, h // 2 - 20 * s, 150 * s, 40 * s)
        opened = run.lines(r"Journal opened$")
        self.bar_row("View", re.escape(run.string("menu_view_journal")), lambda: run.lines(r"Journal opened$") > opened)
        run.wait_line(r"Journal lists %s$" % quest, "the journal does not list the task %s" % quest)
        run.wait_shot("the book did not show", lambda shot: light_share(shot, page) >= 50 or
                      "%d%% light" % light_share(shot, page), "book")
        run.key("Escape")
        run.wait_line(r"Journal closed$", "Escape did not close the journal")
        run.wait_shot("the book did not go", lambda shot: light_share(shot, page) < 50 or
                      "%d%% light" % light_share(shot, page), "closed")

    # --- The picture --------------------------------------------------------------------------

    def screen_rect(self, rect, view=None):
        vx, vy = view or self.view
        s = self.s
        return (rect[0] * s - vx, rect[1] * s - vy, rect[2] * s, rect[3] * s)

    def palette(self, shot, view=None):
        """Each grey of the picture and the colour it mostly shows in on the screen."""
        vx, vy = view or self.view
        s, seen = self.s, {}
        for py in range(0, self.ph, 7):
            y = py * s - vy + s // 2
            if y < 24 * s or y >= self.h - 60 * s:
                continue
            for px in range(0, self.pw, 7):
                x = px * s - vx + s // 2
                if 0 <= x < self.w:
                    seen.setdefault(self.greys[py][px], Counter())[shot.pixel(x, y)] += 1
        return {grey: counts.most_common(1)[0][0] for grey, counts in seen.items()}

    def off_picture(self, shot, rect, colours, view=None):
        """The per cent of the picture's pixels in RECT that the screen does not show as the
        picture would."""
        vx, vy = view or self.view
        s, differing, total = self.s, 0, 0
        for py in range(rect[1], rect[1] + rect[3]):
            for px in range(rect[0], rect[0] + rect[2]):
                x, y = px * s - vx + s // 2, py * s - vy + s // 2
                # Below the menu bar and the border, above the row of location buttons.
                if 0 <= x < self.w and 24 * s <= y < self.h - 60 * s:
                    total += 1
                    differing += shot.pixel(x, y) != colours.get(self.greys[py][px])
        return 100 * differing // total if total else 0

    def wait_town(self, what, checks, name="town", view=None):
        """Waits for a screenshot where the meadow keeps to the picture and each (RECT, DRAWN)
        of CHECKS is drawn over (or keeps to) it."""
        def test(shot):
            colours = self.palette(shot, view)
            meadow = self.off_picture(shot, MEADOW, colours, view)
            found = [(rect, self.off_picture(shot, rect, colours, view)) for rect, _ in checks]
            good = meadow <= 10 and all((share >= 15) == drawn for (rect, share), (_, drawn) in zip(found, checks))
            return good or "meadow %d%% off the picture, %s" % (meadow, found)
        return self.run.wait_shot(what, test, name)

    def close_notice(self):
        """Closes the town's arrival notice (a story panel at the bottom) by its diamond, which the
        game places once the text has been typed (entering the town from the tutorial, a while
        after the town's first picture), pressed again until the game says the text has gone."""
        run = self.run
        closed = r"^Story text closed$"
        gone = list(re.finditer(closed, run.output(), re.M))
        # The diamond of this notice: placed after the last story text went.
        since, count = (gone[-1].end() if gone else 0), len(gone)
        run.click_place_until("the arrival notice did not close", lambda: run.lines(closed) > count, kind="button",
                              ident="txtCloseBtn", since=since, every=8.0)
        run.park()

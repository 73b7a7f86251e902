"""The fixture island's steps for the island cases: the game started on a copy of data/ with one
of the island's saves, at 1280 x 720 and scale 2 (or 1), the save opened from the title
screen's "Load game" as a player would, and the local map's places and ways (the context
menu, the end of a turn).
    case.py [SCALE] GAME XCLOSE DATA SAVE [EXTRA...]"""
import contextlib
import re
import time

import e2elib

# The summer palette: the menus' light colour, the sea's blue, the land's green, the darkest.
CREAM, BLUE, GREEN, DARK = "232,221,194", "74,101,134", "92,155,70", "44,40,36"
# The caves' palette: its light colour, the cave floor's, the darkest.
CAVE_LIGHT, CAVE_FLOOR, CAVE_DARK = "190,185,125", "138,83,50", "36,33,30"
# The context menu's entry that steps off a ship onto the land beside it.
DISEMBARK = 7


# The output lines of missing sprites and sounds, left out of a failed run's output.
HIDE = r"^\((SpriteManager|SoundManager)\)"


def framed(shot, box):
    """Whether the rectangle's top and bottom rows are each one colour along four fifths of its
    width or more: the edges of a window, which a part of the map that changed has seldom."""
    x, y, w, h = box
    edges = [shot.colours((x, row, w, 1)).most_common(1) for row in (y, y + h - 1)]
    return all(edge and 5 * edge[0][1] >= 4 * w for edge in edges)


@contextlib.contextmanager
def loaded_at_scale(label, green=10, **options):
    """The run of a case called as case.py SCALE GAME XCLOSE DATA SAVE: the save loaded from
    the title screen, the view showing the sea and (GREEN per cent or more) the land. Yields
    the run and the island."""
    scale, *rest = e2elib.arguments(5)
    s = int(scale)
    with e2elib.Run("%s scale %d" % (label, s), hide=HIDE) as run:
        isl = Island(run, rest, scale=s, **options)
        isl.load()
        isl.wait_map(green=green)
        yield run, isl


class Island:
    """One island run: its geometry, set from the window's size and the scale."""

    def __init__(self, run, label_args, scale=2, follow="yes", edge="no", music="no", sfx="no", size=(1280, 720)):
        game, xclose, data, save, extra = label_args
        self.run, self.game, self.extra = run, game, extra
        run.xclose = xclose
        # No save: a new game, started from the title screen.
        run.copy_data(data, saves=[save] if save else [])
        s = self.s = scale
        self.w, self.h = size
        run.write_settings(self.w, self.h, s, music=music, sfx=sfx, viewfollow=follow, mousemapscroll=edge)
        # The view: the window less the HUD's side panel (97 unscaled pixels). It is centred on
        # the selected member's tile.
        self.view_w = self.w - 97 * s
        self.tile = 32 * s
        self.mx, self.my = self.view_w // 2, self.h // 2
        # The context menu: a row is (13 - s) unscaled pixels high.
        self.rows = (13 - s) * s
        # The pointer rests over the HUD, away from the map, before a screenshot of the map.
        run.parking = (self.w - 40, self.h // 2)
        self.map_rect = (0, 16 * s, self.view_w, self.h - 16 * s)

    # --- Places --------------------------------------------------------------------------------

    def tile_rect(self, dx, dy):
        """The tile DX, DY tiles from the one in the view's middle."""
        t = self.tile
        return (self.mx + dx * t - t // 2, self.my + dy * t - t // 2, t, t)

    def member_rect(self, x, y):
        """The tile whose centre is (X, Y) on screen, with a member's sprite standing there."""
        t = self.tile
        return (x - t // 2, y - t, t, t)

    def centred(self, width, height):
        """The corner of a window of the size in the view's middle third, as the game places
        its windows (even coordinates)."""
        return ((self.view_w - width) // 2 // 2 * 2, (self.h // 6 + self.h // 3 - height // 2) // 2 * 2)

    def wait_info(self, what, since=0):
        """Waits until the game reports an information message placed after SINCE; returns its
        window's rectangle."""
        run = self.run
        return run.wait_place(what, kind="window", ident=run.named_id("GuiId.MESSAGE_WINDOW"), since=since)

    def dismiss_info(self, since=0):
        """The Okay of the newest information message placed after SINCE, pressed again until
        the game tells its window went."""
        run = self.run
        window = run.named_id("GuiId.MESSAGE_WINDOW")
        self.wait_info("no information message to close", since)
        shown = [m.end() for m in run.PLACED.finditer(run.output(), since)
                 if m.group(1) == "window" and int(m.group(2)) == window][-1]
        run.click_place_until("the message's Okay did not close it", lambda: run.gone(window, shown), kind="button",
                              ident=run.named_id("GuiId.DISMISS"), owner=window, since=since)
        run.park()

    # --- Getting there ---------------------------------------------------------------------------

    def load(self, light=CREAM):
        """Starts the game, opens the save through "Load game" and waits for the local map's
        side panel in LIGHT."""
        run, s, w, h = self.run, self.s, self.w, self.h
        run.start_title(self.game)
        run.load_from_title()
        if not run.lines(r"^Save file version: 12 Current: 12$"):
            run.fail("the save was not read")
        # The local map's HUD: the side panel in its colours (at scale 1 its light texts and
        # frames take a smaller share of it, the texts' colour being the one that stands out most
        # from their ground).
        run.wait_share("no side panel", "hud", light, (self.view_w + 4, 0, 97 * s - 4, h), least=s)

    def check_level_plate(self):
        """The experience row's level over the map ("Lvl. N", as the game tells its words) stands
        whole on the plate the game tells behind it, so nothing of the map shows through."""
        run = self.run
        level = re.escape(run.string("format_character_level")).replace("%d", r"\d+")
        words = run.wait_place("the game tells no level over the map", kind="text", ident="xpLevel", text=level)
        plate = run.wait_place("the level over the map stands on no plate", kind="plate", ident="xpLevel")
        if not e2elib.inside(words, plate):
            run.fail("the level's words at %s leave their plate at %s" % (words, plate))
        if not e2elib.inside(plate, self.map_rect):
            run.fail("the level's plate at %s leaves the view at %s" % (plate, self.map_rect))

    def wait_map(self, green=0):
        """Waits until the view shows the sea and (GREEN per cent or more) the island's land."""
        def test(shot):
            blue, land = shot.share(BLUE, self.map_rect), shot.share(GREEN, self.map_rect)
            return (blue >= 5 and land >= green) or "%d%% sea, %d%% land: %s" % (blue, land, shot.describe(self.map_rect))
        return self.run.wait_shot("the view did not show the sea%s" % (" and the land" if green else ""), test, "map")

    # --- The context menu ------------------------------------------------------------------------

    def open_menu(self, x, y):
        """Opens the context menu with a right click at (X, Y) and waits for its window above
        the pointer, found as the wide part of the screen there that changed, edged by a line of
        one colour at its top and its bottom, and standing at rest (the same in three
        screenshots in a row); sets menu (x, y, w, h), menu_at (X, Y), menu_shot (the screenshot
        that showed it) and menu_rows (its rows, the header counted). The picture it is compared with is taken once the place has come
        to rest: a view still shaking from a blow, a ship still sailing or a transition still
        ending changes whole rows there. While something else changed there too (a closing
        window not yet redrawn), it looks again; when that never passes, the menu is closed
        with a right click away from it and opened again."""
        run, s = self.run, self.s
        # The menu stands above the pointer, its bottom at most 4 units below it: what changes
        # lower (the member, an animal) is no part of it.
        around = (x - 200, y - 300, 400, 300 + 4 * s)
        for attempt in range(3):
            run.move_drawn(x, y)
            before = self.quiet_shot(around, "menu_before")
            # A game busy ending a turn drops the click: it is made again until the menu is asked.
            run.click_for(x, y, r"^populateContextSensitiveActionMenu$",
                          "a right click at (%d, %d) opened no menu" % (x, y), button=3)
            found = {"boxes": []}

            def pinned(box):
                """A window pinned by its bottom centre at the pointer, of one to a dozen rows (a
                smaller change there is the sea or an animal moving)."""
                return box is not None and abs(box[0] + box[2] // 2 - x) <= 8 * s and \
                    -16 * s <= box[1] + box[3] - y <= 4 * s and \
                    13 * s + self.rows <= box[3] <= 12 * self.rows + 13 * s

            def shows(shot):
                box = before.box(shot, around, 40 * s)
                if box is not None and box[2] >= around[2] - 4 * s and box[3] >= around[3] - 4 * s:
                    # The whole place moved (a blow shook the view): no use looking on.
                    raise e2elib.Failed("the view moved under the menu at (%d, %d)" % (x, y))
                # The bands that changed there, each a window or not: a message sliding in
                # above the menu or a ship's wake below it stands apart from it.
                seen = []
                for band in before.bands(shot, around, 40 * s, gap=4 * s):
                    if not pinned(band):
                        # Something moving beside the menu (an animal, a fallen member) widens
                        # what changed to one side: the part centred on the pointer is the menu.
                        half = min(x - band[0], band[0] + band[2] - 1 - x) + 2 * s
                        if half > 0:
                            band = before.box(shot, (x - half, band[1], 2 * half + 1, band[3]), 40 * s)
                    seen.append(band)
                    if pinned(band) and framed(shot, band):
                        break
                else:
                    found["boxes"] = []
                    return "what changed near the pointer, none a window pinned there: %s" % (seen,)
                boxes = found["boxes"] = (found["boxes"] + [band])[-3:]
                found["box"] = band
                return len(boxes) == 3 and boxes.count(band) == 3 or "the window %s still moves: %s" % (band, boxes)
            try:
                shot = run.wait_shot("no menu window came to rest above the pointer at (%d, %d)" % (x, y),
                                     shows, "menu_after", pause=0.2, retry=attempt < 2)
                box = found["box"]
                break
            except e2elib.Failed as failure:
                if attempt == 2:
                    raise
                print("the menu again, after: %s" % failure)
            run.click(self.view_w // 8, self.h // 2, 3)
            run.park()
            run.wait_settled_view("the view never came to rest", "menu_closed", self.map_rect)
        self.menu, self.menu_at, self.menu_shot = box, (x, y), shot
        # The window is 13 unscaled pixels taller than its list of rows (its outer edge, on
        # a ground of its own colour, may not show as changed).
        self.menu_rows = round((self.menu[3] - 13 * s) / self.rows)
        return self.menu

    def menu_gone(self, shot):
        """Whether the open menu's window has left the screenshot: half its place or more shows
        something else (a damage text floating across it is far less)."""
        x, y, w, h = self.menu
        return 2 * shot.differs(self.menu_shot, self.menu) >= w * h

    def quiet_shot(self, rect, name):
        """A screenshot taken once no row of RECT changes widely between two in a row (what the
        menu's window is told by): a view shaking, a ship sailing or a screen transition ending
        would show as a window there. Something that never rests (rain, a walking animal) only
        delays it: after a while the last screenshot is taken as it is."""
        run, s = self.run, self.s
        last = run.grab()
        end = time.monotonic() + min(e2elib.WAIT, 20)
        while True:
            shot = run.grab(name)
            moving = last.box(shot, rect, 40 * s)
            if moving is None:
                return shot
            if time.monotonic() >= end:
                print("%s: still changing at %s, taken as it is" % (name, moving))
                return shot
            last = shot
            time.sleep(0.2)

    def choose_row(self, row, entry, ends=None):
        """Clicks row ROW (0 the header) of the open menu and checks that the game carried out
        the entry ENTRY. A menu the game closed by itself meanwhile (an object gone) is opened
        again first; a click the game took without carrying out a row fails at once, with what
        it saw. ENDS, a pattern of the game's lines, tells that what the row was for is over (a
        fight ended, its menu closed with it): once such a line comes, the row is not waited
        for and False is returned."""
        run, s = self.run, self.s
        pattern = r"^handleContextAction = "
        ended = run.lines(ends) if ends else 0

        def over():
            return ends is not None and run.lines(ends) > ended
        for attempt in range(2):
            mx, my, mw, mh = self.menu
            if not self.menu_gone(run.grab("menu_standing")):
                break
            if over():
                return False
            if attempt == 1:
                run.fail("the menu at %s closed before its row %d was clicked" % (self.menu_at, row))
            print("the menu closed before its row was clicked: opened again")
            self.open_menu(*self.menu_at)
        before = run.lines(pattern)
        at = (mx + mw // 2, my + 6 * s + row * self.rows + self.rows // 2)
        # A note that came up over the menu's row takes the click: it is closed first.
        run.clear_notes_over(*at)
        run.click(*at)

        def carried_out():
            if run.lines(pattern) > before or over():
                return True
            # The line comes before the window closes: a window gone without it took no row.
            if self.menu_gone(run.grab("row_clicked")) and run.lines(pattern) == before and not over():
                run.fail("the click on row %d closed the menu (%d rows at %s) without carrying out a row"
                         % (row, self.menu_rows, self.menu))
            return False
        run.wait("row %d of the menu (%d rows) was not carried out" % (row, self.menu_rows), carried_out, pause=0.2,
                 seen=lambda: "%d lines matching [%s]" % (run.lines(pattern), pattern))
        if run.lines(pattern) == before:
            return False
        chosen = run.last_line(pattern)
        if chosen != "handleContextAction = %d" % entry:
            run.fail("row %d carried out [%s], not entry %d" % (row, chosen, entry))
        run.park()
        return True

    # --- The menu bar ------------------------------------------------------------------------

    def menu_titles(self, count=7):
        """The x of each title of the menu bar ("File Settings View Party Actions Inventory
        Help" on the local map), found as the runs of light letters along the bar (it ends
        before the side panel; the gaps between two titles are wider than any between two
        letters). Two screenshots in a row must agree: a frame caught while the loaded map still
        settles can show as many runs that are not the titles."""
        run, s = self.run, self.s
        seen = {"last": None}

        def titles(shot):
            lit = [any(shot.pixel(x, y) == e2elib.colour(CREAM) for y in range(3 * s, 9 * s))
                   for x in range(self.w - 98 * s)]
            runs, last = [], None
            for x, on in enumerate(lit):
                if on:
                    if last is None or x - last > 8:
                        runs.append(x)
                    last = x
            agreed = len(runs) == count and runs == seen["last"]
            seen["last"] = runs
            return agreed or "runs of light letters at %s" % runs
        run.wait_shot("the menu bar does not show %d titles" % count, titles, "bar", pause=0.3)
        self.titles = seen["last"]
        return self.titles

    def menu_row_y(self, row):
        """A row of an open menu: the menu opens 14 units below the bar, its rows 13 high."""
        s = self.s
        return 14 * s + s + 13 * s * row + 6 * s

    def open_bar_menu(self, title_x):
        """Clicks the menu bar's title at TITLE_X until its menu shows below it (a busy game
        may take a click late, or drop it). Keeps the screen before it in premenu."""
        run, s = self.run, self.s
        rows = (title_x, 14 * s, 60 * s, 13 * s * 3)
        for attempt in range(3):
            before = self.premenu = run.grab("premenu")
            run.click(title_x + 4, 6 * s)
            try:
                return run.wait_change("the menu under the title at %d did not open" % title_x, before, "menu",
                                       rows, retry=attempt < 2)
            except e2elib.Failed:
                if attempt == 2:
                    raise

    def choose_bar_row(self, title_x, row):
        """Opens the menu under the title at TITLE_X and clicks its row ROW."""
        self.open_bar_menu(title_x)
        self.run.click(title_x + 10, self.menu_row_y(row))
        self.run.park()

    def open_from_bar(self, title_x, row, what, **window):
        """The menu bar's title at TITLE_X and, in its menu, the row whose words are ROW (a
        pattern) where the game reports it, pressed again until the game reports the window
        WINDOW (ident or text, as places() takes them): a busy game may drop the row's click
        while its menu still shows (the row is clicked again) or after it closed (the menu is
        opened again). Returns the window's rectangle."""
        run = self.run
        since, state = run.mark(), {"opened": None}

        def press():
            rows = run.places(kind="row", text=row, since=state["opened"]) if state["opened"] is not None else []
            if not rows or not run.grab("bar_menu").differs(self.premenu, rows[-1][3]):
                state["opened"] = run.mark()
                self.open_bar_menu(title_x)
            x, y, w, h = run.wait_place("the menu under the title at %d has no row %s" % (title_x, row), kind="row",
                                        text=row, since=state["opened"])
            run.click(x + w // 2, y + h // 2)
            run.park()
        run.press_until(what, press, lambda: run.places(kind="window", since=since, **window), every=5.0)
        return run.wait_place(what, kind="window", since=since, **window)

    def close_window(self, what, window, button, since):
        """The button BUTTON (a name) of the window WINDOW (an id or a name) reported after
        SINCE, pressed again until the game tells the window went."""
        run = self.run
        run.click_place_until(what, lambda: run.gone(window, since), kind="button", ident=button, since=since)
        run.park()

    # --- The ship save ---------------------------------------------------------------------------

    def sail_ashore(self, before):
        """On the ship save (the member aboard a ship three tiles off the west shore, BEFORE the
        view at the load): a click on the sea sails the ship two tiles east, to the shore, and
        once the game tells that it has arrived there, the menu's "Disembark" on the land
        beside it walks the member ashore. Returns the member's tile on screen."""
        run, s, mx, my, tile = self.run, self.s, self.mx, self.my, self.tile
        arrival, leave = r"^Ship [0-9]+ arrived at ", r"^Member [0-9]+ left the ship for "
        arrived = run.lines(arrival)
        # A game still busy with the load's last frames drops the click: it is made again.
        run.click_for(mx + 2 * tile, my, r"Path consists of", "a click on the sea set no course")
        run.park()
        # A ship still under way cannot be left, and its menu on the land beside it offers no
        # "Disembark": the menu waits for the end of its course.
        run.wait_more(arrival, arrived, "the ship did not reach the end of its course")
        at = [int(v) for v in re.findall(r"[0-9]+", run.last_line(arrival))[1:3]]
        ax, ay = mx + 3 * tile, my
        still = run.grab("at_shore")
        left = run.lines(leave)
        self.open_menu(ax, ay)
        self.choose_row(1, DISEMBARK)
        run.wait_more(leave, left, "the member did not leave the ship")
        onto = run.last_line(leave)
        if onto != "Member %s left the ship for (%d, %d)" % (onto.split()[1], at[0] + 1, at[1]):
            run.fail("the member left the ship at (%d, %d) for another tile: [%s]" % (at[0], at[1], onto))
        # The member drawn on the land beside the ship (small at scale 1, and partly over the
        # ship's bow), once the menu that stood over that tile is gone.
        run.wait_shot("the menu did not close", lambda shot: self.menu_gone(shot) or
                      "a window still stands at %s" % (self.menu,), "menu_gone")
        run.wait_change("the member does not show on the land beside the ship", still, "ashore",
                        self.member_rect(ax, ay), least=20 * s * s)
        return ax, ay

    # --- Dragging -------------------------------------------------------------------------------

    def drag_over(self, start, target, before, grab_rect, over_rect, icon, place):
        """Presses the button at START (x, y) and moves the pointer 6 pixels, still over the
        item, until its ICON is seen following it (a change in GRAB_RECT since BEFORE); then on
        to TARGET in eight steps, until the icon is drawn over OVER_RECT (PLACE). The button
        stays down: the caller releases it where it waits for the drop."""
        run, s = self.run, self.s
        x, y = start
        tx, ty = target
        run.move(x, y)
        run.xdotool("mousedown", 1)
        run.move(x + 6, y)
        run.wait_change("%s did not follow the pointer" % icon, before, "drag_begun", grab_rect, least=4 * s * s)
        for step in range(1, 9):
            run.move(x + 6 + (tx - x - 6) * step // 8, y + (ty - y) * step // 8)
        run.wait_change("the dragged icon did not come over %s" % place, before, "drag_over", over_rect,
                        least=20 * s * s)

    # --- Turns ---------------------------------------------------------------------------------

    def end_turn(self, park=True):
        """Ends the turn at once (Shift held over the end-turn button, so the selected member
        stays selected) and waits for every member's new turn; then parks the pointer unless
        PARK is false (a notice of the turn's end lasts a few seconds, and a starved game can
        take longer than that to draw the pointer where it was parked)."""
        run, s = self.run, self.s
        turns = run.lines(r"^Energy used on this turn")
        # Shift stays down until the turn has ended: a busy game may read the click late. A click
        # while a member still walks (or a screen transition runs) is refused: it clicks again.
        run.xdotool("keydown", "shift")
        try:
            run.click_for(self.w - 96 * s + 77 * s // 2, self.h - 16 * s + 15 * s // 2, r"^Logic::updateAI$",
                          "the end-turn button did not end the turn")
            run.wait_more(r"^Energy used on this turn", turns + 1, "the turn did not end")
        finally:
            run.xdotool("keyup", "shift")
        if park:
            run.park()

    # The end-turn button's label, told by the game when it changes; an animal's step.
    WAITING_LABEL = r"^End-turn button shows end_turn_please_wait$"
    TURN_LABEL = r"^End-turn button shows end_turn_button$"
    ANIMAL_STEP = r"^Animal \d+ walked to \(\d+, \d+\)$"

    def end_turn_button(self):
        """The end-turn button at the side panel's foot, 77 x 15 units."""
        s = self.s
        return (self.w - 96 * s, self.h - 16 * s, 77 * s, 15 * s)

    def key_until(self, keys, pattern, what, every=5.0):
        """Presses KEYS until one more line matches PATTERN: a key pressed while a screen
        transition runs (the load's own) is refused, as a click is; it is pressed again EVERY
        seconds apart."""
        run = self.run
        before = run.lines(pattern)
        state = {"next": 0.0}

        def answered():
            if run.lines(pattern) > before:
                return True
            if time.monotonic() >= state["next"]:
                run.key(keys)
                state["next"] = time.monotonic() + every
            return False
        run.wait(what, answered, seen=lambda: "%d lines matching [%s]" % (run.lines(pattern), pattern))

    def watch_ended_turn(self, idle, keys="shift+e"):
        """Ends the turn with KEYS and watches the end-turn button (IDLE: a screenshot of it with
        its usual label) until the game tells that the label is back and the next turn has
        begun. Returns whether a screenshot showed another label on the button meanwhile, and
        the animals' steps the game told of between the waiting label and its end."""
        run, s = self.run, self.s
        button = self.end_turn_button()
        back = run.lines(self.TURN_LABEL)
        turns = run.lines(r"^Energy used on this turn")
        self.key_until(keys, self.WAITING_LABEL, "%s did not end the turn" % keys)
        seen = {"label": False}

        def over():
            # The screenshot first: one taken before the line came may still show the label.
            if run.grab("button").differs(idle, button) >= 10 * s * s:
                seen["label"] = True
            return run.lines(self.TURN_LABEL) > back
        run.wait("the end-turn button's label did not come back", over, pause=0.05)
        run.wait_more(r"^Energy used on this turn", turns, "no new turn began after the ended turn")
        lines = run.output().splitlines()
        waited = max(i for i, line in enumerate(lines) if re.match(self.WAITING_LABEL, line))
        ended = min(i for i, line in enumerate(lines) if i > waited and re.match(self.TURN_LABEL, line))
        steps = [line for line in lines[waited + 1:ended] if re.match(self.ANIMAL_STEP, line)]
        return seen["label"], steps

    # --- Screens ------------------------------------------------------------------------------

    def window_at(self, what, before, name, rect, margin=40, least=100):
        """Waits until what changed since BEFORE near RECT is a window standing at RECT, give
        or take 2 units (its dark frame and shadow show over light ground, not over dark);
        returns that screenshot."""
        run, s = self.run, self.s
        x, y, w, h = rect
        around = (x - margin * s, y - margin * s, w + 2 * margin * s, h + 2 * margin * s)
        seen = {}

        def placed(shot):
            # A window's edge columns change in about as many rows as its other columns; smoke
            # or a flicker beside it changes a few pixels of a column and is no edge of it.
            seen["box"] = before.box(shot, around, least * s, 0.25)
            return (seen["box"] is not None and all(abs(a - b) <= 2 * s for a, b in zip(seen["box"], rect))) \
                or "what changed there: %s" % (seen["box"],)
        # Until it stands there: on a slow game a closing menu may still show beside it at first.
        return run.wait_shot("the %s is not at %s" % (what, rect), placed, name)

"""The steps of the runs at sea: the game started on a copy of data/ at 1280 x 720 and a UI
scale, from the title screen a small quick game or a sea save opened through "Load game", the
game saved under a name and the sea section of that save read back, the land and sail-out
buttons, the binoculars' pause.
    case.py SCALE GAME XCLOSE DATA [SEA_SAVES_FOLDER]"""
import contextlib
import os
import re

import e2elib
import sea_save
import titlescreen

WORLD_MADE = "11"  # the id of the screen transition from a finished world into the game

# The summer palette's light colour (windows), the land's green, the sea's blue.
CREAM, GREEN, BLUE = "232,221,194", "92,155,70", "74,101,134"
# The output lines of missing sprites and sounds, of pieces and sectors read, left out of a
# failed run's output.
HIDE = r"^\((SpriteManager|SoundManager)\)|^loadPiece|^Sector \("


# The lead ship's place, logged once a second at sea while it changes: its place in quarter
# tiles, its tile, heading, speed and the wind's direction.
SHIP_TILE = re.compile(r"^Sea: lead ship at \(([-0-9.]+), ([-0-9.]+)\), tile \((-?\d+), (-?\d+)\), "
                       r"heading ([-0-9.]+), speed ([-0-9.]+), wind ([-0-9.]+)$", re.M)


class World:
    """The world's own data as the sea reads it: the sector images m_X_Y.png of the scratch
    folder, 128 tiles a side, a tile's pixel at its place in the sector. The sea counts a tile
    water when its pixel's green is 0 and its red one of 0, 1, 128 and 129 (sea, seen or not,
    shallow or deep); everything else is land."""
    SECTOR = 128

    def __init__(self, folder):
        self.folder, self.sectors = folder, {}

    def pixel(self, x, y):
        """The tile's red and green; a tile outside the world's sectors reads as open sea."""
        key = (x // self.SECTOR, y // self.SECTOR)
        if key not in self.sectors:
            name = os.path.join(self.folder, "m_%d_%d.png" % key)
            self.sectors[key] = e2elib.read_png(name) if x >= 0 and y >= 0 and os.path.exists(name) else None
        if not self.sectors[key]:
            return 0, 0
        _, _, channels, rows = self.sectors[key]
        row, at = rows[y % self.SECTOR], (x % self.SECTOR) * channels
        return row[at], row[at + 1]

    def size(self):
        """The world's width and height in tiles, by the sector images there are."""
        names = [re.match(r"^m_(\d+)_(\d+)\.png$", n) for n in os.listdir(self.folder)]
        sectors = [(int(m.group(1)), int(m.group(2))) for m in names if m]
        if not sectors:
            return 0, 0
        return tuple(self.SECTOR * (1 + max(s[i] for s in sectors)) for i in (0, 1))

    def water(self, x, y):
        red, green = self.pixel(x, y)
        return green == 0 and red in (0, 1, 128, 129)

    def open_ground(self, x, y):
        """Land with nothing on it, above the caves: its green 0 (no tree, temple, village or
        animal) and its red below 128 (its height)."""
        red, green = self.pixel(x, y)
        return green == 0 and 1 < red < 128

    NEAR = [(0, -1), (1, 0), (0, 1), (-1, 0), (1, -1), (1, 1), (-1, 1), (-1, -1)]

    def land_beside(self, x, y):
        """The land tiles next to (X, Y), the four sides first, as (dx, dy)."""
        return [(dx, dy) for dx, dy in self.NEAR if not self.water(x + dx, y + dy)]

    def open_ground_beside(self, x, y):
        """The tiles of open ground next to (X, Y), the four sides first, as (dx, dy)."""
        return [(dx, dy) for dx, dy in self.NEAR if self.open_ground(x + dx, y + dy)]

    def level_ground(self, x, y, reach):
        """The open ground a walker on (X, Y) reaches within REACH tiles each way without
        changing height (the world's data does not tell where a slope may be climbed, so the
        surest way is the level one), steps to the four sides only; (X, Y) itself included."""
        if not self.open_ground(x, y):
            return set()
        # A tile's height is its red over four (the low bits mark changed and seen tiles).
        height, seen, todo = self.pixel(x, y)[0] // 4, {(x, y)}, [(x, y)]
        while todo:
            cx, cy = todo.pop()
            for dx, dy in self.NEAR[:4]:
                t = (cx + dx, cy + dy)
                if t in seen or abs(t[0] - x) > reach or abs(t[1] - y) > reach:
                    continue
                if self.open_ground(*t) and self.pixel(*t)[0] // 4 == height:
                    seen.add(t)
                    todo.append(t)
        return seen


@contextlib.contextmanager
def at_sea(label, save=None, follow="yes"):
    """The run of a case called as case.py SCALE GAME XCLOSE DATA [SEA_SAVES_FOLDER]: the game
    started and its title menu shown; with SAVE (a file of the sea saves' folder), that save
    loaded from the title screen. Yields the run and the sea. The game is closed at the end."""
    scale, game, xclose, data, rest = e2elib.arguments(4)
    with e2elib.Run("%s scale %s" % (label, scale), hide=HIDE) as run:
        sea = Sea(run, game, xclose, data, int(scale), follow)
        if save:
            if not rest:
                run.fail("no sea saves' folder given")
            sea.saves.append(os.path.join(rest[0], save))
        sea.start()
        if save:
            sea.load_from_title()
        yield run, sea
        run.close()


class Sea:
    def __init__(self, run, game, xclose, data, scale, follow="yes"):
        self.run, self.game, self.data = run, game, data
        # Whether the local map's view follows the selected member as it walks.
        self.follow = follow
        self.saves = []
        run.xclose = xclose
        s = self.s = run.scale = scale
        self.w, self.h = 1280, 720
        w, h = self.w, self.h
        # The windows' light colour (winter's differs).
        self.light = CREAM
        # The pointer rests on the menu bar's middle, away from what a screenshot looks at.
        run.parking = (w // 2, 2)
        self.view_w = w - 97 * s

    def start(self):
        run = self.run
        run.copy_data(self.data, saves=self.saves)
        run.write_settings(self.w, self.h, self.s, viewfollow=self.follow)
        self.restart(append=False)

    def restart(self, append=True):
        """Starts the game again on the run's folder as it stands (its saves kept), its output
        added to the last run's, and waits for the title menu; returns the mark where this
        start's output begins."""
        self.title = self.run.start_title(self.game, append=append)
        return self.title

    # --- From the title screen ---------------------------------------------------------------

    def start_quick_game(self, settler="Ada"):
        """"New game", "Quick game", one settler made under the name SETTLER, and Start with the
        small world of the quick-game window; returns once the game has started."""
        run = self.run
        before, shown = run.lines(r"^startNewGame$"), run.transitions(WORLD_MADE)
        since = run.mark()
        run.click_place_until("\"New game\" opened no game-type window", lambda: run.places(
            kind="window", ident="gameModeWnd", since=since), kind="button", text="New game", since=self.title)
        run.click_place_until("\"Quick game\" opened no quick-game window", lambda: run.places(
            kind="window", ident="quickGameWnd", since=since), kind="button", ident="gmQuickGame", since=since)
        titlescreen.make_settler(run, settler)
        titlescreen.start_quick_game(run)
        run.wait("no quick game started", lambda: run.lines(r"^startNewGame$") > before, limit=300)
        run.park()
        run.wait_uncovered(shown, "the sea was not uncovered after the world's transition", WORLD_MADE)

    def load_from_title(self):
        """"Load game" with the one save there: its row, then its load button."""
        run = self.run
        run.load_from_title(row=0, since=self.title)
        if not run.lines(r"^\tShip count: 1$"):
            run.fail("the sea save read no ship")

    # --- Saves ---------------------------------------------------------------------------------

    def save_as(self, name):
        """Saves the game under a new NAME through F5 (names without the letters of keys the
        sea answers: W A S D steer, B, J and M open views): the "new" row, the save button, the
        name typed, its save button. Waits for "Game saved!" and for the archive; returns the
        save's sea fields (STATE, COUNT, X, Y, HEADING, SPEED)."""
        run = self.run
        run.save_in_window(name, self.open_save_window())
        archive = run.path("data/savegames/%s.sav" % name)
        if not os.path.exists(archive) or not os.path.getsize(archive):
            run.fail("no archive %s.sav" % name)
        run.park()
        try:
            return sea_save.read(archive)
        except ValueError as error:
            run.fail("the save %s cannot be read: %s" % (name, error))

    def open_save_window(self):
        """F5 until the save window shows; the mark before it."""
        run = self.run
        run.focus()
        since = run.mark()
        run.key_until("F5", r"^Placed window %d " % e2elib.name_id("saveWnd"), "F5 opened no save window")
        run.park()
        return since

    def name_new_save(self, name):
        """F5, the "new" row, the save button, NAME typed in the new-save window; returns where
        its save button stands."""
        return self.run.name_new_save(name, self.open_save_window())

    def load_from_window(self, name):
        """Loads the save NAME through F6's load window: its row (saves in name order), its
        load button."""
        run = self.run
        names = sorted(n for n in os.listdir(run.path("data/savegames")) if n.endswith(".sav"))
        if name + ".sav" not in names:
            run.fail("no save %s to load" % name)
        run.focus()
        since = run.mark()
        run.key_until("F6", r"^Placed window %d " % e2elib.name_id("loadWnd"), "F6 opened no load window")
        run.park()
        run.load_in_window(save=name, what="the save %s was not loaded" % name, since=since)

    # --- Between sea and land ------------------------------------------------------------------

    def land(self):
        """The sea panel's land button, bottom right: the ship's entry point is logged and the
        local map opens with one entry, its side panel shown. Returns the entry point."""
        run, s, w, h = self.run, self.s, self.w, self.h
        run.click_place_for(r"^goIntoExplorationMode \(1\)$", "the land button did not open the local map",
                            kind="button", ident=run.named_id("GuiId.SEA_LAND"))
        entry = run.last_line(r"^entryPoint for ship 0 = \(\d+, \d+\)$")
        if not entry:
            run.fail("no entry point logged on landing")
        ex, ey = (int(v) for v in entry.split("(")[1].rstrip(")").split(", "))
        run.park()
        run.wait_share("no local map's side panel", "hud", self.light, (self.view_w + 4, 0, 97 * s - 4, h),
                       least=s + 1)
        return ex, ey

    def sail_out_at(self, tile):
        """The local map's sail-out button, where the game reports it: back to sea, at TILE
        (x, y) by the game saved there."""
        run = self.run
        run.click_place_for(r"^LOGIC::exitExplorationMode$", "the sail-out button did not leave the local map",
                            kind="button", ident=run.named_id("GuiId.SAIL_OUT"))
        run.park()
        state, ships, x, y, _, _ = self.save_as("return")
        if state != 3 or ships != 1:
            run.fail("not back at sea: state %s, %s ships" % (state, ships))
        if (int(x) // 4, int(y) // 4) != tuple(tile):
            run.fail("back at sea at (%s, %s), not at the landing tile %s" % (x, y, tuple(tile)))

    # --- The binoculars' pause -----------------------------------------------------------------

    def paused_then_sails(self, rounds):
        """With the binoculars up: two saves in a row find the ship where it was; B again, and
        within ROUNDS saves it has sailed on. Returns where it waited and where it got."""
        run = self.run
        _, _, x1, y1, _, _ = self.save_as("p1")
        _, _, x2, y2, _, _ = self.save_as("p2")
        if (x1, y1) != (x2, y2):
            run.fail("the fleet sailed on in the binoculars view: (%s, %s) then (%s, %s)" % (x1, y1, x2, y2))
        self.binoculars(False)
        for round in range(1, rounds + 1):
            _, _, x, y, _, _ = self.save_as("q%d" % round)
            if (x, y) != (x2, y2):
                return (x2, y2), (x, y)
        run.fail("B again did not let the fleet sail on from (%s, %s)" % (x2, y2))

    # --- The sailing panel ---------------------------------------------------------------------

    def bar_start(self, which):
        """Where the fill of a gauge of the panel starts (one scale step inside its bar)."""
        s, c = self.s, self.w // 2
        return {"food": (c - 141 * s, 49 * s), "water": (c + s, 49 * s),
                "health": (c - 141 * s, 64 * s), "morale": (c + s, 64 * s)}[which]

    def full_bar(self):
        """A full bar's fill: 2 x (143s / 2 - s) pixels long."""
        return 2 * (143 * self.s // 2 - self.s)

    def bar(self, which, name=None):
        """The filled length of the gauge WHICH in a screenshot."""
        x, y = self.bar_start(which)
        return self.run.grab(name or which).run_length((x, y, 143 * self.s, 1))[0]

    def wait_bar(self, which, low, high, what):
        """Waits until the gauge's share of the full length (per cent, rounded down) lies in
        [LOW, HIGH]."""
        full = self.full_bar()
        seen = {}

        def within():
            n = seen["n"] = self.bar(which)
            return low <= 100 * n // full <= high
        self.run.wait(what, within, seen=lambda: "the %s bar %d of %d pixels" % (which, seen["n"], full))

    # --- The binoculars ------------------------------------------------------------------------

    def binoculars(self, up):
        """B, pressed again until the game says the binoculars went UP (or down)."""
        state = "up" if up else "down"
        self.run.key_until("b", r"^Binoculars %s$" % state, "B did not put the binoculars %s" % state)

    def horizon(self):
        """The horizon lies within 5s of the viewport's middle less 24s (the sea rocks it)."""
        return self.h // 2 + 24 * self.s

    def sky_rect(self):
        s, cy = self.s, self.horizon()
        return (self.w // 2 - 40 * s, cy - 100 * s, 80 * s, 20 * s)

    def sea_rect(self):
        s, cy = self.s, self.horizon()
        return (self.w // 2 - 40 * s, cy + 60 * s, 80 * s, 20 * s)

    def wait_binoculars(self, name, sky, water):
        """Waits until the binoculars show the sky (colour SKY) above and the sea (WATER)
        below; returns that screenshot."""
        def test(shot):
            up, down = shot.share(sky, self.sky_rect()), shot.share(water, self.sea_rect())
            return (up >= 90 and down >= 50) or "sky %s, sea %s" % (shot.describe(self.sky_rect()),
                                                                     shot.describe(self.sea_rect()))
        return self.run.wait_shot("B showed no binoculars view", test, name)

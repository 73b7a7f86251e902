"""The title screen's steps for the menu cases: the game started from a copy of data/ at
1280 x 720 and scale 2, and the ways through its windows, each found where the game reports
it."""
import re
import subprocess

import e2elib

S = 2
CREAM = "232,221,194"  # the summer palette's light colour, which fills the menu's windows


# The title menu's window and buttons, the windows they open, by their names in the layouts.
MENU = "newGameWnd"


def window_shown(run, what, window, light=CREAM, since=0, name="window"):
    """Waits until the game reports WINDOW (a name) after SINCE and a screenshot shows it: mostly
    its light colour in a band below its title (the title menu shows only once the curtain has
    opened); of a window larger than the screen, of the part the screen shows. Returns its newest
    rectangle."""
    def shown(shot):
        left, top, right, bottom = shot.clip(run.wait_place(what, kind="window", ident=window, since=since))
        band = (left + 20, top + 40, right - left - 40, 40)
        share = shot.share(light, band)
        return share >= 40 or "%d%% of %s in %s: %s" % (share, light, list(band), shot.describe(band))
    run.wait_shot(what, shown, name)
    return run.wait_place(what, kind="window", ident=window, since=since)


def press_opening(run, what, button, window, light=CREAM, name="window"):
    """BUTTON (a name) where the game reports it, pressed again until the game reports WINDOW (a
    name) and it shows; returns the window's rectangle."""
    since = run.mark()
    run.click_place_until(what, lambda: run.places(kind="window", ident=window, since=since), kind="button",
                          ident=button)
    return window_shown(run, what, window, light, since, name)


def begin_story(run):
    """On the title screen: "New game", "Story", then "Begin" with the difficulty it offers,
    each pressed again until the game takes it; the story begins."""
    window_shown(run, "no title menu", MENU, name="menu")
    press_opening(run, "\"New game\" opened no game-type window", "startBtn", "gameModeWnd", name="gametype")
    press_opening(run, "\"Story\" opened no difficulty window", "gmStory", "difficultyWnd", name="difficulty")
    run.click_place_for(r"^startNewGame$", "Begin did not begin the story", kind="button", ident="beginGameStory")
    run.park()


def make_settler(run, name):
    """The open quick-game window's "New member": the character window opens, NAME is typed
    over the random name, Done, and "yes" to the question about the empty skill slots; returns
    once the crew list shows NAME. Every place is the one the game reports."""
    since = run.mark()
    run.click_place("the quick-game window shows no \"New member\"", kind="button", ident="quickGameNewMember")
    run.wait_place("\"New member\" opened no character window", kind="textfield", ident="nameTF", since=since)
    check_apart(run, since)
    listed = fill_character(run, name, since)
    run.wait_place("the crew list does not show %s" % name, kind="row", text=re.escape(name), owner="quickGameWnd",
                   since=listed)
    run.park()
    run.grab("crew")


def fill_character(run, name, since):
    """The character window opened after SINCE: NAME typed over the random name, Done, and "yes"
    to the question about the empty skill slots; returns the mark before the yes."""
    x, y, w, h = run.wait_place("\"New member\" opened no character window", kind="textfield", ident="nameTF",
                                since=since)
    # The first skill slot offers a skill in words read whole, inside the window.
    run.words_inside("first skill slot's prompt", run.named_id("GuiId.CHARACTER_WINDOW"),
                     re.escape(run.string("assign_skill_label")), since=since)
    run.click(x + w // 2, y + h // 2)
    run.key(*["BackSpace"] * 40)
    run.type(name)
    run.grab("character")
    asked = run.mark()
    # Done, until the question about the empty skill slots shows; then its yes.
    yes = run.named_id("GuiId.YES")
    run.click_place_until("Done asked nothing about the empty skill slots", lambda: run.places(
        kind="button", ident=yes, since=asked), kind="button", ident=run.named_id("GuiId.CHARACTER_DONE"),
        since=since)
    listed = run.mark()
    run.click_place("no yes in the question", kind="button", ident=yes, since=asked)
    return listed


def window_size(run):
    """The game window's width and height."""
    info = subprocess.run(["xwininfo", "-id", run.window], capture_output=True, text=True).stdout
    width, height = re.search(r"Width: (\d+)", info), re.search(r"Height: (\d+)", info)
    if not width or not height:
        run.fail("the game window's size is unknown")
    return int(width.group(1)), int(height.group(1))


def check_apart(run, since):
    """The character window opened from the quick-game window and the quick-game window stand
    apart, each whole on the screen, by the places the game reports from SINCE on."""
    made = run.wait_place("no character window reported", kind="window", ident=run.named_id("GuiId.CHARACTER_WINDOW"),
                          since=since)
    # Told in the same frame as the character window when it moved, earlier when it did not.
    quick = run.wait_place("no quick-game window reported", kind="window", ident="quickGameWnd")
    w, h = window_size(run)
    for name, (x, y, ww, hh) in (("character", made), ("quick-game", quick)):
        if x < 0 or y < 0 or x + ww > w or y + hh > h:
            run.fail("the %s window at %s leaves the %dx%d screen" % (name, (x, y, ww, hh), w, h))
    (ax, ay, aw, ah), (bx, by, bw, bh) = made, quick
    if ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah:
        run.fail("the character window at %s overlaps the quick-game window at %s" % (made, quick))


def start_quick_game(run):
    """The quick-game window's Start, by its reported place."""
    run.click_place("the quick-game window shows no Start", kind="button", ident="quickGameStart")


class Title:
    def __init__(self, run, game, data):
        self.run, self.game = run, game
        run.copy_data(data)
        self.conf = run.path("data/conf.dat")
        # Every setting, with a known window: 1280 x 720 at scale 2, the seasons' colours, sound on.
        run.write_settings(1280, 720, S, music="yes", sfx="yes", welcomeshown="no", scrollspeed=8)
        self.w, self.h = 1280, 720
        self.options = 0

    def start(self):
        """Starts the game (its output in a fresh out.txt) and waits for its window."""
        self.run.start(self.game)
        self.run.window = None
        self.run.wait_window("Derorariv", r"^Mainmenu init$")
        self.run.focus()
        self.measure()

    def measure(self):
        """The window's size: sets w and h."""
        info = subprocess.run(["xwininfo", "-id", self.run.window], capture_output=True, text=True).stdout
        width, height = re.search(r"Width: (\d+)", info), re.search(r"Height: (\d+)", info)
        if not width or not height:
            return 0, 0
        self.w, self.h = int(width.group(1)), int(height.group(1))
        return self.w, self.h

    def find_window(self):
        """The game's window found again (a new size opens a new window); its size."""
        ids = subprocess.run(["xdotool", "search", "--name", "^Derorariv$"], capture_output=True, text=True).stdout.split()
        if not ids:
            return 0, 0
        self.run.window = ids[-1]
        return self.measure()

    def menu_rect(self, since=0):
        """Where the game reports the title menu's window (after SINCE)."""
        return self.run.wait_place("no title menu reported", kind="window", ident=MENU, since=since)

    def wait_menu(self, light=CREAM, since=0):
        """The curtain opens over about 3.4 s of game time; the title menu's window (reported
        after SINCE) shows once it has."""
        return window_shown(self.run, "no title menu after the curtain", MENU, light, since, "menu")

    def exit(self):
        """Exit, pressed again until the game ends on its own, with status 0."""
        run = self.run
        run.click_place_until("Exit did not end the game", lambda: not run.running(), kind="button", ident="exitBtn")
        run.wait_end("Exit")

    def open_game_type(self):
        """Starts the game and presses "New game" once the menu shows: the game-type window."""
        self.start()
        self.wait_menu()
        press_opening(self.run, "\"New game\" opened no game-type window", "startBtn", "gameModeWnd", name="gametype")

    def open_quick_game(self):
        """Presses "Quick game" in the game-type window until the quick-game window shows."""
        press_opening(self.run, "the quick-game window did not open", "gmQuickGame", "quickGameWnd", name="quick")

    def start_quick_game(self, settler="Ada"):
        """With SETTLER, one member made first (a quick game sails only with a crew); then
        Start."""
        if settler:
            make_settler(self.run, settler)
        start_quick_game(self.run)

    def open_options(self, light=CREAM):
        """Presses "Options" until the options window shows."""
        self.options = self.run.mark()
        press_opening(self.run, "the options window did not open", "optsBtn", "optionsWnd", light, "options")

    def close_options(self):
        """Escape, pressed again until the game tells the options window went."""
        run, since = self.run, self.run.mark()
        run.press_until("Escape did not close the options window", lambda: run.key("Escape"),
                        lambda: run.gone("optionsWnd", since))

    BOX_KINDS = {"checkbox": False, "checkedbox": True}

    def box_state(self, name):
        """The newest place the game told of the options window's check box NAME (since the
        window opened) and whether it is ticked (the game tells that in the place's kind), or
        None."""
        told = [p for p in self.run.places(ident=name, since=self.options) if p[0] in self.BOX_KINDS]
        return (told[-1][3], self.BOX_KINDS[told[-1][0]]) if told else None

    def click_box(self, name, what):
        """Clicks the check box NAME's box (the square at its left end, as tall as the told box)
        until the game tells it the other way round."""
        self.run.wait("the options window shows no check box %s" % name, lambda: self.box_state(name))
        (x, y, _, h), ticked = self.box_state(name)
        self.run.press_until(what, lambda: self.run.click(x + h // 2, y + h // 2),
                             lambda: self.box_state(name)[1] != ticked)

    def ticked(self, name):
        """Whether the check box NAME shows ticked, as the game tells it."""
        self.run.wait("the options window shows no check box %s" % name, lambda: self.box_state(name))
        return self.box_state(name)[1]

    def wait_box(self, name, what, empty):
        """Waits until the game tells the box NAME empty or ticked."""
        self.run.wait(what, lambda: self.box_state(name) and self.box_state(name)[1] != empty,
                      seen=lambda: "the box told as %s" % (self.box_state(name),))

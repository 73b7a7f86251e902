"""The title screen's steps for the menu cases: the game started from a copy of data/ at
1280 x 720 and scale 2, where the menu's windows stand (their layout files give the unscaled
sizes), and the ways through them."""
import re
import subprocess

import e2elib

S = 2
CREAM = "232,221,194"  # the summer palette's light colour, which fills the menu's windows


def even(v):
    return v - v % 2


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

    # Where the windows stand.
    def menu_rect(self):
        return (self.w // 2 - 78 * S, self.h * 8 // 10 - 116 * S + 5 * S, 156 * S, 116 * S)

    def options_corner(self):
        return self.w // 2 - 300, self.h * 8 // 10 - 352 + 70

    def gametype_rect(self):
        return (even((self.w - 220 * S) // 2), even(self.h // 3 // 2 + self.h // 3 - 128) + 40, 220 * S, 128 * S)

    def difficulty_rect(self):
        return (even((self.w - 200 * S) // 2), self.h * 8 // 10 - 232, 200 * S, 108 * S)

    def quick_rect(self):
        return (even((self.w - 220 * S) // 2), even(self.h // 3 // 2 + self.h // 3 - 184), 220 * S, 184 * S)

    def wait_open(self, what, rect, light=CREAM, name="window"):
        """Waits until the window at RECT shows: mostly its light colour (a band inside it, below
        its title)."""
        x, y, w, h = rect
        band = (x + 20, y + 40, w - 40, 40)
        return self.run.wait_share(what, name, light, band, least=40)

    def wait_menu(self, light=CREAM):
        """The curtain opens over about 3.4 s of game time; the new-game window shows once it has."""
        return self.wait_open("no new-game window after the curtain", self.menu_rect(), light, "menu")

    def click_menu_row(self, offset):
        """Clicks the title menu's button OFFSET pixels below the menu's top."""
        x, y, _, _ = self.menu_rect()
        self.run.click(self.w // 2, y + offset + 19)

    def exit(self):
        """Exit ends the game on its own, with status 0."""
        self.click_menu_row(170)
        self.run.wait_end("Exit")

    def open_game_type(self):
        """Starts the game and clicks "New game" once the menu shows: the game-type window."""
        self.start()
        self.wait_menu()
        self.click_menu_row(24)
        self.wait_open("\"New game\" opened no game-type window", self.gametype_rect(), name="gametype")

    def open_quick_game(self):
        """Clicks "Quick game" in the game-type window and waits for the quick-game window."""
        gx, gy, _, _ = self.gametype_rect()
        self.run.click(self.w // 2, gy + 62 * S + 19)
        self.wait_open("the quick-game window did not open", self.quick_rect(), name="quick")

    def start_quick_game(self, settler="Ada"):
        """With SETTLER, one member made first (a quick game sails only with a crew); then
        Start."""
        if settler:
            make_settler(self.run, settler)
        start_quick_game(self.run)

    def open_options(self, light=CREAM):
        """Clicks "Options" and waits for the options window."""
        self.click_menu_row(116)
        ox, oy = self.options_corner()
        self.run.wait_share("the options window did not open", "options", light, (ox + 20, oy + 40, 560, 60), least=50)

    def wait_options_closed(self, light=CREAM):
        """Waits until the options window has gone: its top band, above the menu's window, is no
        longer its light colour."""
        ox, oy = self.options_corner()
        self.run.wait_share("the options window did not close", "no_options", light, (ox + 20, oy + 40, 560, 14),
                            below=50)

    def box_colour(self, x):
        """The colour of the options window's check box at X: the box's own colour when empty."""
        ox, oy = self.options_corner()
        return self.run.grab("box").colours((x - 5, oy + 288, 10, 10)).most_common(1)[0][0]

    def wait_box(self, x, what, empty):
        """Waits until the box at X is empty (its colour the window's) or ticked."""
        self.run.wait(what, lambda: (self.box_colour(x) == e2elib.colour(CREAM)) == empty,
                      seen=lambda: "the box in %s,%s,%s" % self.box_colour(x))

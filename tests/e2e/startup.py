"""The steps of the start-up cases: the real game started from a copy of data/ (the case breaks
a part of it first), its window found, a screenshot taken once a frame has drawn the
background and (but with the images missing) the loading picture or the title over it, the
window closed the way a player does, and what the game printed and wrote back checked.
    case.py GAME XCLOSE DATA"""
import os
import subprocess

import e2elib

# The summer palette's darkest colour, the background.
DARK = (44, 40, 36)


class Startup:
    """The start-up run as a context, `with Startup(label, ...) as (run, size)`: the game
    started over a copy of data/ that PREPARE(data folder) has changed (IMAGES False when the
    start-up pictures are missing, READY a line to wait for before the screenshot), shown and
    closed; SIZE is the window size the game should have chosen. The case checks its own
    lines and conf.dat inside."""

    def __init__(self, label, prepare=None, images=True, ready=None):
        self.game, xclose, self.data, _ = e2elib.arguments(3)
        self.run = e2elib.Run(label)
        self.run.xclose = xclose
        self.prepare, self.images, self.ready = prepare, images, ready

    def __enter__(self):
        run = self.run.__enter__()
        try:
            return self.play()
        except BaseException as error:
            self.run.__exit__(type(error), error, error.__traceback__)
            raise

    def __exit__(self, kind, error, trace):
        return self.run.__exit__(kind, error, trace)

    def play(self):
        run = self.run
        run.copy_data(self.data)
        if self.prepare:
            self.prepare(run.path("data"))
        os.makedirs(run.path("data/savegames/current"))
        with open(run.path("data/savegames/current/leftover.dat"), "w") as f:
            f.write("stale\n")
        run.start(self.game)
        run.wait_window("Derorariv")
        if self.ready:
            run.wait_line(self.ready, "no line matching [%s]" % self.ready)

        # The very first frame shows the background alone.
        def drawn(shot):
            colours = shot.colours()
            return (DARK in colours and (not self.images or len(colours) >= 3)) or shot.describe()
        try:
            shot = run.wait_shot("a frame with the background and more", drawn, "shot")
        except e2elib.Failed:
            shot = run.grab("shot")
        colours = shot.colours()
        dims = subprocess.run(["xdpyinfo"], capture_output=True, text=True).stdout
        dw, dh = (int(v) for v in dims.split("dimensions:")[1].split()[0].split("x"))
        size = (800 if dw <= 1280 else 1280, 600 if dh <= 720 else 720)
        if (shot.width, shot.height) != size:
            run.fail("window is %dx%d, expected %dx%d on a %dx%d desktop" % (shot.width, shot.height, *size, dw, dh))
        if DARK not in colours:
            run.fail("background colour missing: %s" % shot.describe())
        # Once loading has finished the game is in the main menu, whose scene draws over the
        # plain background; before that the loading picture shows.
        if not self.images or run.lines(r"^STATE_MAIN_MENU$"):
            if not colours:
                run.fail("blank screenshot")
        elif len(colours) < 3:
            run.fail("the loading picture is not on screen (%d colours)" % len(colours))
        # The case's checks read what the game printed on its way to the main menu.
        run.wait_line(r"^STATE_MAIN_MENU$", "the game never reached the main menu")
        run.close()
        if os.path.exists(run.path("data/savegames/current/leftover.dat")):
            run.fail("the scratch folder was not emptied")
        if not run.lines(r"^STATE_MAIN_MENU$"):
            run.fail("the game never reached the main menu")
        # The script host starts the scripts whatever they hold.
        if not run.lines(r"^Init global state \.\.\.$"):
            run.fail("the script state was not set up")
        if not run.lines(r"^\tOK!$"):
            run.fail("the script set-up did not finish")
        return run, size

    def conf(self):
        return self.run.read("data/conf.dat")


def expect_defaults(run, size):
    """conf.dat holds what a first run writes: every setting with its default, the window size
    it chose."""
    want = "".join("%s\n" % v for v in (
        "fullscreen=no", "width=%d" % size[0], "height=%d" % size[1], "scale=2", "fpslimit=yes", "lang=en",
        "music=yes", "sfx=yes", "notifications=yes", "welcomeshown=yes", "viewfollow=yes", "mousemapscroll=no",
        "mouseinvscroll=yes", "scrollspeed=8", "warmcolors=no", "pal=0"))
    written = run.read("data/conf.dat")
    if written != want:
        run.fail("conf.dat written back as: %s" % written.replace("\n", " "))


def expect_once(run, pattern, what):
    """Exactly one line of the output holds PATTERN."""
    n = run.lines(r"^.*(?:%s).*$" % pattern)
    if n != 1:
        run.fail("expected one line for %s, saw %d matching [%s]" % (what, n, pattern))


def writer(name, text):
    """A PREPARE that writes TEXT (str or bytes) into the data folder's file NAME."""
    def prepare(data):
        with open(os.path.join(data, name), "wb" if isinstance(text, bytes) else "w") as f:
            f.write(text)
    return prepare

"""The real game started from a copy of data/ with a settings file that leaves the window's
size to the game: it shows, closes as a player closes it, and writes its settings back with
the size it chose; startup.lua has loaded the state scripts.
    game_startup.py GAME XCLOSE DATA"""
from startup import Startup, writer


SETTINGS = "// settings\nfullscreen=no\nwidth=0\nheight=0\nscale=2\nfpslimit=yes\nlang=en\nsfx=yes\n"

with Startup("startup", writer("conf.dat", SETTINGS)) as (run, size):
    if not run.lines(r"^\tscripts/states\.lua$"):
        run.fail("startup.lua did not load the state scripts")
    written = run.read("data/conf.dat")
    if written != "fullscreen=no\nwidth=%d\nheight=%d\nscale=2\nfpslimit=yes\nlang=en\nsfx=yes\n" % size:
        run.fail("conf.dat written back as: %s" % written)

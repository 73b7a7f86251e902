"""The game started with conf.dat of random bytes (no "="): a line tells so, and it writes every
setting back with its default.
    game_garbled_config.py GAME XCLOSE DATA"""
import os

from startup import Startup, defaults


def garble(data):
    with open(data + "/conf.dat", "wb") as f:
        f.write(os.urandom(600).replace(b"=", b""))


with Startup("garbled_config", garble) as (run, size):
    if not run.lines(r"^\(Config\) data/conf\.dat holds no known setting"):
        run.fail("no diagnostic for the garbled configuration")
    if run.read("data/conf.dat") != defaults(size):
        run.fail("conf.dat written back as: %s" % run.read("data/conf.dat").replace("\n", " "))

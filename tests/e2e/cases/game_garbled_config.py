"""The game started with conf.dat of random bytes (no "="): a line tells so, and it writes every
setting back with its default.
    game_garbled_config.py GAME XCLOSE DATA"""
import os

from startup import Startup, writer, expect_defaults

with Startup("garbled_config", writer("conf.dat", os.urandom(600).replace(b"=", b""))) as (run, size):
    if not run.lines(r"^\(Config\) data/conf\.dat holds no known setting"):
        run.fail("no diagnostic for the garbled configuration")
    expect_defaults(run, size)

"""The game started without conf.dat: a line tells so, and it writes every setting back with
its default.
    game_missing_config.py GAME XCLOSE DATA"""
import contextlib
import os

from startup import Startup, expect_defaults


def remove(data):
    with contextlib.suppress(FileNotFoundError):
        os.remove(data + "/conf.dat")


with Startup("missing_config", remove) as (run, size):
    if not run.lines(r"^\(Config\) cannot read data/conf\.dat"):
        run.fail("no diagnostic for the missing configuration")
    expect_defaults(run, size)

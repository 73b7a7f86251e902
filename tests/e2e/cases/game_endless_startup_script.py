"""The game started with a start-up script that never ends: its budget stops it once, with a
line, and the game goes on to its title.
    game_endless_startup_script.py GAME XCLOSE DATA"""
from startup import Startup, expect_once


def endless(data):
    with open(data + "/scripts/startup.lua", "w") as f:
        f.write("while true do end\n")


with Startup("endless_startup_script", endless) as (run, size):
    expect_once(run, r"startup\.lua:1: script stopped: it ran past its budget",
                "the start-up script stopped by its budget")

"""The game started with a start-up script that never ends: its budget stops it once, with a
line, and the game goes on to its title.
    game_endless_startup_script.py GAME XCLOSE DATA"""
from startup import Startup, writer, expect_once


with Startup("endless_startup_script", writer("scripts/startup.lua", "while true do end\n")) as (run, size):
    expect_once(run, r"startup\.lua:1: script stopped: it ran past its budget",
                "the start-up script stopped by its budget")

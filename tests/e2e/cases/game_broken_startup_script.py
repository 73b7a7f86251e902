"""The game started with a start-up script that is not Lua: a line names it, and the game goes
on to its title.
    game_broken_startup_script.py GAME XCLOSE DATA"""
from startup import Startup


def breaks(data):
    with open(data + "/scripts/startup.lua", "w") as f:
        f.write("this is not lua (\n")


with Startup("broken_startup_script", breaks) as (run, size):
    if not run.lines(r"startup\.lua:1:"):
        run.fail("no line for the broken start-up script")

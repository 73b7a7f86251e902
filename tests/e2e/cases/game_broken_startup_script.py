"""The game started with a start-up script that is not Lua: a line names it, and the game goes
on to its title.
    game_broken_startup_script.py GAME XCLOSE DATA"""
from startup import Startup, writer


with Startup("broken_startup_script", writer("scripts/startup.lua", "this is not lua (\n")) as (run, size):
    if not run.lines(r"startup\.lua:1:"):
        run.fail("no line for the broken start-up script")

"""A small quick game on a disk too small for its world (the save folder on a memory file system
of 32 KB; root only, otherwise nothing is tried): the generation stops with a message and the
game returns to the title, never to a world of empty files.
    menu_quick_game_full_disk.py GAME XCLOSE DATA"""
import os
import subprocess
import sys

import e2elib
from titlescreen import Title, CREAM

game, xclose, data, _ = e2elib.arguments(3)
with e2elib.Run("menu quick_game_full_disk") as run:
    run.xclose = xclose
    title = Title(run, game, data)
    saves = run.path("data/savegames")
    os.makedirs(saves, exist_ok=True)
    if os.geteuid() != 0 or subprocess.run(["mount", "-t", "tmpfs", "-o", "size=32k", "tmpfs", saves],
                                           capture_output=True).returncode:
        print("SKIP (menu quick_game_full_disk): mounting a small disk needs root")
        sys.exit(0)
    try:
        title.open_game_type()
        title.open_quick_game()
        title.start_quick_game()
        run.wait_line(r"World generation failed: back to the title", "the game did not leave the generation screen",
                      limit=120)
        if not run.lines(r"World generation failed: its files could not be written"):
            run.fail("the generation did not fail on the full disk")
        failed_at = run.output().find("World generation failed: back to the title")
        run.wait("the title screen after the failure", lambda: "\nSTATE_MAIN_MENU\n" in run.output()[failed_at:])
        if run.lines(r"World generation completed!|NEW_GAME_NOISE_GENERATED"):
            run.fail("a world that was not written was taken for a finished one")
        # The title stays and answers: the message window, then the menu behind it.
        run.wait_shot("no window on the title after the failure",
                      lambda shot: shot.share(CREAM) >= 3 or shot.describe(), "after")
        run.close()
    finally:
        subprocess.run(["umount", "-l", saves], capture_output=True)

"""A quick game's Start leaves the title screen for the world's generation.
    menu_quick_game.py GAME XCLOSE DATA"""
import e2elib
from titlescreen import Title, CREAM

game, xclose, data, _ = e2elib.arguments(3)
with e2elib.Run("menu quick_game") as run:
    run.xclose = xclose
    title = Title(run, game, data)
    title.open_game_type()
    title.open_quick_game()
    title.start_quick_game()
    run.wait_share("still on the title screen after Start", "generating", CREAM, title.menu_rect(), below=40)
    run.close()

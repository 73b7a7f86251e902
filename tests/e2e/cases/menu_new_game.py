"""A story game started with a difficulty: "New game", "Story", "Hard", "Begin".
    menu_new_game.py GAME XCLOSE DATA"""
import e2elib
from titlescreen import Title

game, xclose, data, _ = e2elib.arguments(3)
with e2elib.Run("menu new_game") as run:
    run.xclose = xclose
    title = Title(run, game, data)
    title.open_game_type()
    gx, gy, _, _ = title.gametype_rect()
    run.click(title.w // 2, gy + 48 + 19)
    dx, dy, dw, dh = title.difficulty_rect()
    title.wait_open("\"Story\" opened no difficulty window", (dx, dy, dw, dh), name="difficulty")
    # "Hard", then "Begin": the screen is covered and the story begins.
    run.click(title.w // 2, dy + 48 + 2 + 2 * 30 + 15)
    run.click(dx + 24 + 84, dy + 164 + 18)
    run.wait_line(r"^startNewGame$", "the story did not begin")
    # Told just after the line above: a look between the two writes would not see it yet.
    run.wait_line(r"^Changing to pal 5$", "the new game did not take its palette")
    run.close()

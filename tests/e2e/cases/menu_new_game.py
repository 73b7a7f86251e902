"""A story game started with a difficulty: "New game", "Story", "Hard", "Begin".
    menu_new_game.py GAME XCLOSE DATA"""
import e2elib
import titlescreen
from titlescreen import Title

game, xclose, data, _ = e2elib.arguments(3)
with e2elib.Run("menu new_game") as run:
    run.xclose = xclose
    title = Title(run, game, data)
    title.open_game_type()
    titlescreen.press_opening(run, "\"Story\" opened no difficulty window", "gmStory", "difficultyWnd",
                              name="difficulty")
    # "Hard", then "Begin": the screen is covered and the story begins.
    run.click_place("the difficulty window offers no Hard", kind="row", owner="optionsList", text="Hard")
    run.click_place_for(r"^startNewGame$", "Begin did not begin the story", kind="button", ident="beginGameStory")
    # Told just after the line above: a look between the two writes would not see it yet.
    run.wait_line(r"^Changing to pal 5$", "the new game did not take its palette")
    run.close()

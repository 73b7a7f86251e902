"""A quick game's Start without a crew is refused with a line and a message and generates no
world; with one settler made in the character window ("New member", a name typed, Done) it
leaves the title screen for the world's generation.
    menu_quick_game.py GAME XCLOSE DATA"""
import e2elib
import titlescreen
from titlescreen import Title, CREAM

game, xclose, data, _ = e2elib.arguments(3)
with e2elib.Run("menu quick_game") as run:
    run.xclose = xclose
    title = Title(run, game, data)
    title.open_game_type()
    title.open_quick_game()
    since = run.mark()
    titlescreen.start_quick_game(run)
    run.wait_line(r"^Quick game: no world yet, quickgame_no_crew$", "Start without a crew was not refused")
    run.wait_place("the refusal showed no message", kind="window", text=r"(?i)info.*", since=since)
    if run.lines(r"Generating noise|startNewGame"):
        run.fail("Start without a crew generated a world")
    title.start_quick_game(settler="Ada")
    run.wait_share("still on the title screen after Start", "generating", CREAM, title.menu_rect(), below=40)
    run.wait_line(r"Generating noise", "Start with a crew generated no world")
    run.close()

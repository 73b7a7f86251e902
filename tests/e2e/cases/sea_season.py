"""The sea save at the last turn of summer, opened through "Load game": under sail the turn at
sea passes, the season's transition covers the screen once and fall begins, in fall's
palette, with the calendar's new season.
    sea_season.py SCALE GAME XCLOSE DATA SAVE"""
import e2elib

# Fall's palette: its darkest colour, most of the open sea's picture (summer's is 44,40,36).
FALL_DARK = "43,42,39"

scale, game, xclose, data, save, _ = e2elib.arguments(5)
s = int(scale)
with e2elib.Run("sea season x%d" % s, hide=r"^\((SpriteManager|SoundManager)\)") as run:
    run.xclose = xclose
    run.copy_data(data, saves=[save])
    w, h = 1280, 720
    run.write_settings(w, h, s)
    run.parking = (w - 40, h // 2)
    run.start_title(game)
    run.load_from_title()
    # Nine seconds under sail make a turn at sea: the 90th starts the season's transition.
    run.wait_line(r"^LOGIC TRANS END \(ID: 3\)$", "the season's transition did not cover the screen")
    run.wait_line(r"^Season 2 of the year 1500 begins$", "fall did not begin")
    run.wait_line(r"^Changing to pal 2$", "fall's palette was not applied")
    run.wait_share("the sea is not in fall's colours", "fall", FALL_DARK, (0, 0, w, h), least=50)
    if run.lines(r"^Season \d+ of the year \d+ begins$") != 1:
        run.fail("the season passed more than once at sea")
    run.close()

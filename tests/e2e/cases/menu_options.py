"""The options change the colours, the sound and the window size, and keep them over a restart.
    menu_options.py GAME XCLOSE DATA"""
import e2elib
from titlescreen import Title, CREAM

SUNFLOWER = "255,255,85"
game, xclose, data, _ = e2elib.arguments(3)
with e2elib.Run("menu options") as run:
    run.xclose = xclose
    title = Title(run, game, data)
    title.start()
    title.wait_menu()
    title.open_options()
    ox, oy = title.options_corner()
    # Colours "Sunflower" (row 3), music and sound effects off.
    run.click_for(ox + 312 + 100, oy + 70 + 2 + 3 * 26 + 13, r"^Changing to pal 7$", "the colours did not change")
    for box in (ox + 37, ox + 325):
        ticked = title.box_colour(box)
        run.click(box, oy + 293)
        run.wait(f"the box at {box} did not change", lambda: title.box_colour(box) != ticked,
                 seen=lambda: "the box in %s,%s,%s" % title.box_colour(box))
    # The window size "800 * 600 * 2x" (row 0): the game opens a new window.
    run.click(ox + 24 + 100, oy + 70 + 2 + 13)
    run.wait("a window of 800 x 600 after choosing it", lambda: title.find_window() == (800, 600),
             seen=lambda: "%dx%d" % title.find_window())
    # Escape closes the options; Exit ends the game.
    run.focus()
    ox, oy = title.options_corner()
    run.key("Escape")
    title.wait_options_closed(SUNFLOWER)
    title.wait_menu(SUNFLOWER)
    title.exit()
    conf = open(title.conf).read().split()
    for setting in ("width=800", "height=600", "scale=2", "pal=1", "music=no", "sfx=no"):
        if setting not in conf:
            run.fail("conf.dat lacks %s: %s" % (setting, " ".join(conf)))

    # The next start keeps all of it: the Sunflower colours (yellow windows), both boxes empty
    # and the colours row selected.
    title.start()
    if (title.w, title.h) != (800, 600):
        run.fail("window is %dx%d after the restart" % (title.w, title.h))
    title.wait_menu(SUNFLOWER)
    title.open_options(SUNFLOWER)
    ox, oy = title.options_corner()
    for box in (ox + 37, ox + 325):
        if title.box_colour(box) != e2elib.colour(SUNFLOWER):
            run.fail("a sound box is ticked after the restart: %s" % (title.box_colour(box),))
    row = (ox + 312 + 4, oy + 70 + 2 + 3 * 26 + 4, 200, 18)
    shot = run.grab("row")
    if shot.share("85,255,85", row) < 50:
        run.fail("the Sunflower row is not selected: %s" % shot.describe(row))
    run.close()

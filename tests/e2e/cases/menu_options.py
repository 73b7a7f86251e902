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
    # Music and sound effects off (each click seen by what the game tells of its box), then the
    # colours "Sunflower".
    for box in ("musCB", "sfxCB"):
        title.click_box(box, "the box %s did not change" % box)
    run.click_place_for(r"^Changing to pal 7$", "the colours did not change", kind="row", owner="palList",
                        text="Sunflower")
    # The window size "800 * 600 * 2x": the game opens a new window.
    resized = run.mark()
    run.click_place_until("the size 800 x 600 opened no window of that size", lambda: title.find_window() == (800, 600),
                          kind="row", owner="resList", text=r"800 \* 600 \* 2x", every=5.0)
    # Escape closes the options; Exit ends the game.
    run.focus()
    title.close_options()
    title.wait_menu(SUNFLOWER, since=resized)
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
    for box in ("musCB", "sfxCB"):
        if title.ticked(box):
            run.fail("the box %s is ticked after the restart" % box)
    x, y, w, h = run.wait_place("the options window shows no Sunflower row", kind="row", owner="palList",
                                text="Sunflower")
    row = (x + 4, y + 4, w - 8, h - 8)
    shot = run.grab("row")
    if shot.share("85,255,85", row) < 50:
        run.fail("the Sunflower row is not selected: %s" % shot.describe(row))
    run.close()

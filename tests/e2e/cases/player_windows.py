"""The island's save: the settings menu's scroll-speed window is as wide as its controls (165
units at every scale) and Escape closes it; the help menu's about window opens and Escape
closes it.
    player_windows.py SCALE GAME XCLOSE DATA SAVE"""
from island import loaded_at_scale

with loaded_at_scale("player windows", follow="no") as (run, isl):
    s = isl.s
    _, settings_x, _, _, _, _, help_x = isl.menu_titles()
    # The middle of the view, over the island's land (the sea beside it ripples): the windows
    # open there.
    around = (isl.mx - 150 * s, 20 * s, 300 * s, isl.h - 60 * s)
    no_window = run.grab("no_window")

    def opened_box(what, name):
        """The box of the window that opened over no_window, once two shots in a row give the
        same box (the sea beside the land ripples, so the whole picture never rests)."""
        seen = {"last": None}

        def settled(shot):
            box = no_window.box(shot, around, 60 * s)
            agreed = box is not None and box == seen["last"]
            seen["last"] = box
            return agreed or "the changed box %s" % (box,)
        run.wait_shot(what, settled, name, pause=0.2)
        return seen["last"]

    # Settings, its first row: the scroll-speed window in the view's middle third.
    isl.choose_bar_row(settings_x, 0)
    box = opened_box("no scroll-speed window", "speed")
    if not 150 * s <= box[2] <= 170 * s:
        run.fail("the scroll-speed window is %d pixels wide, not about 165 units" % box[2])
    run.key("Escape")
    run.wait_change("Escape did not close the scroll-speed window", no_window, "speed_closed", box, below=100)

    # Help, its first row: the about window; Escape closes it.
    isl.choose_bar_row(help_x, 0)
    box = opened_box("no about window", "about")
    run.key("Escape")
    run.wait_change("Escape did not close the about window", no_window, "about_closed", box, below=100)

"""The fixture island's save at 1280 x 720 and scale 2 with the music off: the local map's
settings and help menus as a player uses them. Settings -> Music opens the jukebox, whose mute
button turns the music on; Settings -> Scroll speed opens its window, whose "+" raises the step
from 4 to 8; Help -> About opens the about window. Each window closes with its own button; the
settings reach conf.dat at exit.
    island_settings.py GAME XCLOSE DATA SAVE"""
import re
import time

import e2elib
from island import Island, CREAM

s = 2
with e2elib.Run("island settings", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, e2elib.arguments(4), scale=s, follow="yes")
    w, h = isl.w, isl.h
    isl.load()
    _, settings_x, _, _, _, _, help_x = isl.menu_titles()

    def wait_open(what, rect):
        run.wait_share(what, "opened", CREAM, rect, least=50)

    def wait_closed(what, rect):
        run.wait_share(what, "closed", CREAM, rect, below=50)

    # Settings -> Music: the jukebox in the middle of the view; the music is off, so the mute
    # button shows the "unmute" picture until it is clicked.
    jw, jh = 208 * s, 232 * s
    jx, jy = isl.centred(jw, jh)
    isl.choose_bar_row(settings_x, 1)
    wait_open("Settings -> Music opened no jukebox", (jx, jy, jw, jh))
    mute = (jx + 12 * s, jy + 190 * s, 21 * s, 19 * s)
    muted = run.grab("muted")
    run.click(jx + 12 * s + 10 * s, jy + 190 * s + 9 * s)
    run.park()
    run.wait_change("the mute button kept its picture", muted, "unmuted", mute, least=1)
    run.click(jx + jw // 2, jy + jh - 13 * s + 9 * s)
    run.park()
    wait_closed("the jukebox did not close", (jx, jy, jw, jh))

    # Settings -> Scroll speed: its window of 330 x 130 pixels; "+" once, then its close button.
    sw, sh = 330, 130
    sx, sy = isl.centred(sw, sh)
    isl.choose_bar_row(settings_x, 0)
    wait_open("Settings -> Scroll speed opened no window", (sx, sy, sw, sh))
    run.click(sx + sw - 57 * s + 10 * s, sy + 25 * s + 9 * s)
    run.click(sx + sw // 2, sy + sh - 13 * s + 9 * s)
    run.park()
    wait_closed("the scroll-speed window did not close", (sx, sy, sw, sh))

    # Help -> About. A busy game may drop the row's click while its menu is still opening: the
    # row is clicked again while the menu still shows, the menu chosen again once it closed.
    aw, ah = 200 * s, 220 * s
    ax, ay = isl.centred(aw, ah)
    about = (ax, ay, aw, ah)
    help_rows = (help_x, 14 * s, 60 * s, 13 * s * 3)
    isl.choose_bar_row(help_x, 0)
    state = {"next": time.monotonic() + 2}

    def about_open():
        shot = run.grab("about")
        if shot.share(CREAM, about) >= 50:
            return True
        if time.monotonic() >= state["next"]:
            if shot.differs(isl.premenu, help_rows) > 200:
                run.click(help_x + 10, isl.menu_row_y(0))
                run.park()
            else:
                isl.choose_bar_row(help_x, 0)
            state["next"] = time.monotonic() + 2
        return False
    run.wait("Help -> About opened no window (menu titles at %s)" % isl.titles, about_open)
    run.click(ax + aw // 2, ay + ah - 13 * s + 9 * s)
    run.park()
    wait_closed("the about window did not close", about)

    run.close()
    conf = run.read("data/conf.dat")
    if not re.search(r"^scrollspeed=8$", conf, re.M):
        run.fail("the scroll step did not reach conf.dat: %s" % conf.replace("\n", " "))
    if not re.search(r"^music=yes$", conf, re.M):
        run.fail("the music setting did not reach conf.dat")

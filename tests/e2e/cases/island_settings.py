"""The fixture island's save at 1280 x 720 and scale 2 with the music off: the local map's
settings and help menus as a player uses them. Settings -> Music opens the jukebox, whose mute
button turns the music on; Settings -> Scroll speed opens its window, whose "+" raises the step
from 4 to 8; Help -> About opens the about window. Each window closes with its own button; the
settings reach conf.dat at exit.
    island_settings.py GAME XCLOSE DATA SAVE"""
import re

import e2elib
from island import Island

s = 2
with e2elib.Run("island settings", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, e2elib.arguments(4), scale=s, follow="yes")
    isl.load()
    _, settings_x, _, _, _, _, help_x = isl.menu_titles()

    # Settings -> Music: the jukebox; the music is off, so the mute button shows the "unmute"
    # picture until it is clicked, and the music plays.
    since = run.mark()
    isl.open_from_bar(settings_x, "Music", "Settings -> Music opened no jukebox", ident="jukeboxWnd")
    mute = run.wait_place("the jukebox shows no mute button", kind="button", ident="toggleMuteBtn", since=since)
    muted = run.grab("muted")
    run.click_place_for(r"^\(SoundManager\) music \S+ plays$", "the mute button started no music", kind="button",
                        ident="toggleMuteBtn", since=since)
    run.park()
    run.wait_change("the mute button kept its picture", muted, "unmuted", mute, least=1)
    isl.close_window("the jukebox's Close did not close it", "jukeboxWnd", "closeJukebox", since)

    # Settings -> Scroll speed: its window; "+" once, then its close button.
    since = run.mark()
    isl.open_from_bar(settings_x, "Scroll speed", "Settings -> Scroll speed opened no window",
                      text=r"(?i)scroll speed")
    speed = run.places(kind="window", text=r"(?i)scroll speed", since=since)[-1][1]
    run.click_place("the scroll-speed window has no +", kind="button", text=r"\+", owner=speed, since=since)
    isl.close_window("the scroll-speed window's Close did not close it", speed, "closeScrlSpd", since)

    # Help -> About, then its close button.
    since = run.mark()
    isl.open_from_bar(help_x, "About", "Help -> About opened no window (menu titles at %s)" % isl.titles,
                      text=r"(?i)about")
    about = run.places(kind="window", text=r"(?i)about", since=since)[-1][1]
    isl.close_window("the about window's Close did not close it", about, "aboutClose", since)

    run.close()
    conf = run.read("data/conf.dat")
    if not re.search(r"^scrollspeed=8$", conf, re.M):
        run.fail("the scroll step did not reach conf.dat: %s" % conf.replace("\n", " "))
    if not re.search(r"^music=yes$", conf, re.M):
        run.fail("the music setting did not reach conf.dat")

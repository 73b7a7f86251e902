"""The eye save (a guardian eye south of the selected member, a town and a beached ship) with
the sound on, and DECODER (sound_to_wav) after the save: M shows the world map centred on the
member with the coast, the town's icon and name and the member's and the ship's icons; the
context menu's Examine row on the eye opens its window with a glyph and "?", the first time
with the new-symbol jingle (found in what the audio library's file writer recorded) and its
message, the second time the same glyph without either.
    island_examine.py GAME XCLOSE DATA SAVE DECODER"""
import os
import subprocess

import e2elib
from island import Island, CREAM, BLUE, DARK

here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAPER = "234,224,200"
with e2elib.Run("island examine", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    # The view stays put: the world map's cells and the eye's tile stand at computed places.
    isl = Island(run, e2elib.arguments(4), follow="no", sfx="yes")
    s, w, h, mx, my, tile, view_w = isl.s, isl.w, isl.h, isl.mx, isl.my, isl.tile, isl.view_w
    decoder = isl.extra[0]
    # The jingle is heard through the audio library's file writer, in one channel at the rate
    # of the jingle's own file, so that its samples come out as they are.
    jingle = run.path("jingle.wav")
    decoded = subprocess.run([decoder, run.path("data/music/newsymbol.ogg"), jingle], capture_output=True, text=True)
    if decoded.returncode:
        run.fail("the jingle could not be decoded: %s" % decoded.stderr)
    rate, _, jingle_frames = (int(v) for v in decoded.stdout.split()[:3])
    with open(run.path("alsoft.conf"), "w") as f:
        f.write("\n".join(["[general]", "drivers = wave", "frequency = %d" % rate, "channels = mono",
                           "sample-type = int16", "output-limiter = false", "dither = false", "[wave]",
                           "file = %s" % run.path("sound.wav")]) + "\n")
    os.environ.update(ALSOFT_DRIVERS="wave", ALSOFT_CONF=run.path("alsoft.conf"))
    isl.load()
    isl.wait_map()

    # --- M: the world map, centred on the selected member's tile (126, 127). A cell is 8
    # unscaled pixels at zoom 1; the member's cell lies half the map's cells right and down of
    # the first one drawn, an icon (15 x 15 unscaled) centred on its cell.
    cell = 8 * s

    def cell_at(dx, dy):
        return ((w // cell // 2 + dx) * cell + 4 * s, (h // cell // 2 + dy) * cell + 4 * s)

    def icon(dx, dy):
        cx, cy = cell_at(dx, dy)
        return (cx - 7 * s, cy - 7 * s, 15 * s, 15 * s)
    sectors, opened = run.lines(r"^Sector \("), run.mark()
    run.key("m")
    run.wait_more(r"^Sector \(", sectors, "the world map read no sector images")
    run.wait_share("no world map", "wmap", PAPER, (0, 40 * s, w, h - 80 * s), least=20)
    # The member's icon on its cell, the town's six east and three south, the ship's six west
    # and one south; the town's name where the map tells it stands (above its icon, or under
    # it where that place is taken); the island's coast west of the members' cells. The map may
    # come in over a few frames: screenshots until all of it is there.

    def complete(shot):
        for what, rect in (("member", icon(0, 0)), ("town", icon(6, 3)), ("ship", icon(-6, 1))):
            if shot.count(DARK, rect) < 25 * s * s:
                return "no %s icon on its cell of the world map: %s" % (what, shot.describe(rect))
        if shot.share(PAPER, icon(-20, 0)) != 100:
            return "the sea west of the island is not blank paper: %s" % shot.describe(icon(-20, 0))
        if shot.share(PAPER, icon(-4, 0)) > 10:
            return "no land west of the members on the world map: %s" % shot.describe(icon(-4, 0))
        labels = run.places(kind="label", since=opened)
        if not labels:
            return "the world map told no place of a town's name"
        name = labels[-1][3]
        if shot.count(DARK, name) < 25 * s * s or shot.count(PAPER, name) < 10 * s * s:
            return "no town name %r where the map placed it: %s" % (labels[-1][4], shot.describe(name))
        return True
    run.wait_shot("the world map is not complete", complete, "wmap_full")
    run.key("Escape")
    run.wait_share("Escape did not return to the local map", "back", BLUE, isl.map_rect, least=5)
    run.wait_settled_view("the local map never came to rest after the world map", "back", isl.map_rect)

    # --- Examine. The eye stands on the tile south of the member.
    eye_x, eye_y = mx, my + tile

    def frames():
        done = subprocess.run(["python3", os.path.join(here, "wavloop.py"), "--frames", run.path("sound.wav")],
                              capture_output=True, text=True)
        return int(done.stdout.strip() or 0) if done.returncode == 0 else 0

    def recorded(count, what):
        run.wait("the sound writer holding %d frames (%s)" % (count, what), lambda: frames() >= count,
                 seen=lambda: "%d frames" % frames())

    def examine_eye():
        """Opens the context menu on the eye and clicks its last row, Examine (entry 18);
        returns what the sound writer held when the row was clicked and the output's mark
        before the click."""
        isl.open_menu(eye_x, eye_y)
        if isl.menu_rows < 2:
            run.fail("the eye's menu %s holds no row" % (isl.menu,))
        at, since = frames(), run.mark()
        isl.choose_row(isl.menu_rows - 1, 18)
        return at, since

    def examine_window(since):
        """The examine window the game placed after SINCE, known by its Close: its id and its
        rectangle."""
        run.wait_place("the examine window did not open", kind="button", text="Close", since=since)
        window = run.places(kind="button", text="Close", since=since)[-1][2]
        return window, run.wait_place("the examine window was not placed", kind="window", ident=window, since=since)

    def shows_glyph(name, since):
        """Waits for the window and checks glyph and "?": the glyph's ink at (60, 10) within the
        window (168 x 124 unscaled), the meaning a lone mark in the middle of its line below from
        (10, 52), 148 wide. Returns the screenshot and the glyph's rectangle."""
        _, (ex, ey, ew, eh) = examine_window(since)
        glyph = (ex + 60 * s, ey + 10 * s, 48 * s, 40 * s)
        shot = run.wait_share("the examine window was not drawn", name, CREAM, (ex, ey, ew, eh), least=50)
        colours = shot.colours(glyph)
        if sum(colours.values()) - colours[e2elib.colour(CREAM)] < 20 * s * s:
            run.fail("no glyph in the examine window: %s" % shot.describe(glyph))
        ink = []
        for px, pw in ((10, 60), (70, 28), (98, 60)):
            counts = shot.colours((ex + px * s, ey + 52 * s, pw * s, 16 * s))
            ink.append(sum(counts.values()) - counts[e2elib.colour(CREAM)])
        if not (ink[1] >= 6 * s * s and ink[0] + ink[2] == 0):
            run.fail('the meaning is not a lone "?": ink %d in the middle, %d beside it' % (ink[1], ink[0] + ink[2]))
        return shot, glyph

    def close_examine(since):
        """Closes the examine window opened after SINCE by its Close, where the game placed it,
        until the game tells the window went. A note the game opened meanwhile stands over the
        window's foot: it is read and closed first, by its Okay."""
        run.close_open_note("the note over the examine window did not close")
        window, _ = examine_window(since)
        run.click_place_until("the examine window's Close did not close it", lambda: run.gone(window, since),
                              kind="button", text="Close", owner=window, since=since)
        run.park()

    def find_jingle(start):
        done = subprocess.run(["python3", os.path.join(here, "wavfind.py"), run.path("sound.wav"), jingle, str(start),
                               "10"], capture_output=True, text=True)
        match, onset = done.stdout.split()
        return float(match), int(onset)

    # The first look: window, glyph and "?", the jingle and the message (a note with its Okay).
    if run.open_note():
        run.fail("a note is open before the eye is examined")
    fades = run.lines(r"^CURRENT VOL")
    examined_at, since = examine_eye()
    first, glyph = shows_glyph("first", since)
    run.wait_place("no message about the new symbol", kind="button", text="Okay", since=since)
    run.grab("first_note")
    if run.lines(r"^CURRENT VOL") != fades + 1:
        run.fail("the music did not step back for the jingle")
    # The jingle starts within ten seconds of the click (a busy machine writes late); its first
    # second and a half must be in the recording.
    search = 10 * rate
    recorded(examined_at + search + 2 * rate, "the jingle")
    match, onset = find_jingle(examined_at)
    if match < 0.6:
        run.fail("the jingle is not in the recording (best match %g at frame %d)" % (match, onset))
    # The message is closed by its Okay on the way.
    close_examine(since)
    if run.open_note():
        run.fail("the message did not go")

    # The second look, once the jingle has played out: the same glyph, no jingle, no message.
    recorded(onset + jingle_frames, "the jingle's end")
    examined_at, since = examine_eye()
    second, _ = shows_glyph("second", since)
    if second.differs(first, glyph):
        run.fail("the second look shows another glyph")
    recorded(examined_at + search + 2 * rate, "the second look")
    run.grab("second_note")
    if run.places(kind="button", text="Okay", since=since):
        run.fail("the message came again on the second look")
    if run.lines(r"^CURRENT VOL") != fades + 1:
        run.fail("the music stepped back again")
    match, onset = find_jingle(examined_at)
    if match >= 0.3:
        run.fail("the jingle played again (match %g at frame %d)" % (match, onset))
    close_examine(since)
    run.close()

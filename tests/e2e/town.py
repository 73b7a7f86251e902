"""The town runs' steps: the game started on a copy of data/ with the town saves, a save opened
from the title screen's "Load game", and the town screen read against the town's own picture:
each grey of the picture shows in one colour of the palette, so where the screen keeps to the
picture nothing is drawn over it, and where it does not something is (a ship, a member, smoke).
    case.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import os
import struct
import zlib
from collections import Counter

import e2elib

CREAM = "232,221,194"
# Town 2's picture and the camera's start: its harbour view point, 5 pixels higher, in the
# middle of the screen, kept inside the picture (a screen wider than it sits at its far edge).
PICTURE = "town/background.png"
HARBOUR = (150, 300 - 5)
# Where things stand on town 2's picture (unscaled picture pixels): the first vessel, the
# second (the one in the yard of the town saves), the second member, a chimney's smoke and a
# stretch of meadow nothing is drawn on.
SHIP = (180, 296, 36, 28)
YARD = (222, 328, 22, 20)
MEMBER = (154, 296, 16, 16)
SMOKE = (266, 334, 20, 44)
MEADOW = (600, 150, 120, 80)


def read_png_greys(path):
    """The first channel of an 8-bit RGBA or RGB picture, as rows of bytes."""
    data = open(path, "rb").read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            channels = {6: 4, 2: 3, 0: 1, 4: 2}[colour]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[0::channels]))
        previous = line
    return width, height, rows


class Town:
    """One town run: the window's size for the scale, the picture, and the camera's place."""

    def __init__(self, run, args):
        scale, game, xclose, data, saves, self.extra = args
        self.run, self.game, self.saves = run, game, saves
        s = self.s = run.scale = int(scale)
        run.xclose = xclose
        self.data = data
        # At scale 1 a screen smaller than the picture lets the camera move both ways.
        self.w, self.h = (800, 480) if s == 1 else (1280, 720)
        run.parking = (self.w // 2, 2)
        self.pw, self.ph, self.greys = read_png_greys(os.path.join(data, PICTURE))
        self.view = self.camera(HARBOUR)

    def camera(self, point):
        """The view's corner centred on the picture point, kept inside the picture."""
        s = self.s
        x = min(max(point[0] * s - self.w // 2, 0), self.pw * s - self.w)
        y = min(max(point[1] * s - self.h // 2, 0), self.ph * s - self.h)
        return x, y

    def start(self, saves):
        run, s, w, h = self.run, self.s, self.w, self.h
        run.copy_data(self.data, saves=[os.path.join(self.saves, name + ".sav") for name in saves])
        run.write_conf(fullscreen="no", width=w, height=h, scale=s, fpslimit="yes", lang="en", music="no", sfx="no",
                       notifications="yes", welcomeshown="yes", viewfollow="yes", mousemapscroll="no",
                       mouseinvscroll="yes", scrollspeed=4, warmcolors="no", pal=0)
        run.start(self.game)
        run.wait_window("Derorariv", r"^Mainmenu init$")
        run.focus()
        self.menu_y = h * 8 // 10 - 116 * s + 5 * s
        run.wait_share("no title menu", "menu", CREAM, (w // 2 - 78 * s, self.menu_y, 156 * s, 116 * s), least=40)

    def load(self, row, what):
        """"Load game" on the title screen (WHAT "title") or in the File menu: the save in ROW
        (0 the first), its load button."""
        run, s, w, h = self.run, self.s, self.w, self.h
        restored = run.lines(r"^Game restored!$")
        if what == "title":
            run.click(w // 2, self.menu_y + 35 * s + 19 * s // 2)
        else:
            self.file_row(1)
        lx, ly = (w - 240 * s) // 2, (h - 196 * s) // 2
        run.wait_share("the load window did not open", "loadwnd", CREAM, (lx, ly, 240 * s, 196 * s), least=30)
        run.click(lx + 12 * s + 40, ly + 24 * s + row * 13 * s + 6 * s)
        run.click(lx + (12 + 50) * s, ly + (168 + 9) * s)
        run.wait_more(r"^Game restored!$", restored, "the save was not loaded")
        run.park()

    def file_row(self, row):
        """The menu bar's File menu, then its row ROW (0 "Save game", 1 "Load game")."""
        run, s = self.run, self.s
        run.click(12 * s, 6 * s)
        run.wait_share("File opened no menu", "filemenu", "44,40,36", (4 * s, 16 * s, 60 * s, 24 * s), least=60)
        run.click(40 * s, 21 * s + row * 13 * s)
        run.park()

    def save(self, name):
        """File, "Save game": the "new" row, the save button, the name, its save button."""
        run, s, w, h = self.run, self.s, self.w, self.h
        saved = run.lines(r"^Game saved!$")
        self.file_row(0)
        sx, sy = (w - 240 * s) // 2, (h - 196 * s) // 2
        run.wait_share("F5 opened no save window", "savewnd", CREAM, (sx, sy, 240 * s, 196 * s), least=30)
        run.click(sx + 12 * s + 40, sy + 24 * s + 6 * s)
        run.click(sx + (12 + 50) * s, sy + (168 + 9) * s)
        nx, ny = (w - 220 * s) // 2, (h - 96 * s) // 2
        run.wait_share("no new-save window", "newwnd", CREAM, (nx, ny, 220 * s, 96 * s), least=30)
        run.type(name)
        run.click(nx + (12 + 45) * s, ny + (68 + 9) * s)
        run.wait_more(r"^Game saved!$", saved, "the game was not saved as %s" % name)
        run.park()
        return run.path("data/savegames/%s.sav" % name)

    # --- The picture --------------------------------------------------------------------------

    def screen_rect(self, rect, view=None):
        vx, vy = view or self.view
        s = self.s
        return (rect[0] * s - vx, rect[1] * s - vy, rect[2] * s, rect[3] * s)

    def palette(self, shot, view=None):
        """Each grey of the picture and the colour it mostly shows in on the screen."""
        vx, vy = view or self.view
        s, seen = self.s, {}
        for py in range(0, self.ph, 7):
            y = py * s - vy + s // 2
            if y < 24 * s or y >= self.h - 60 * s:
                continue
            for px in range(0, self.pw, 7):
                x = px * s - vx + s // 2
                if 0 <= x < self.w:
                    seen.setdefault(self.greys[py][px], Counter())[shot.pixel(x, y)] += 1
        return {grey: counts.most_common(1)[0][0] for grey, counts in seen.items()}

    def off_picture(self, shot, rect, colours, view=None):
        """The per cent of the picture's pixels in RECT that the screen does not show as the
        picture would."""
        vx, vy = view or self.view
        s, differing, total = self.s, 0, 0
        for py in range(rect[1], rect[1] + rect[3]):
            for px in range(rect[0], rect[0] + rect[2]):
                x, y = px * s - vx + s // 2, py * s - vy + s // 2
                # Below the menu bar and the border, above the row of location buttons.
                if 0 <= x < self.w and 24 * s <= y < self.h - 60 * s:
                    total += 1
                    differing += shot.pixel(x, y) != colours.get(self.greys[py][px])
        return 100 * differing // total if total else 0

    def wait_town(self, what, checks, name="town", view=None):
        """Waits for a screenshot where the meadow keeps to the picture and each (RECT, DRAWN)
        of CHECKS is drawn over (or keeps to) it."""
        def test(shot):
            colours = self.palette(shot, view)
            meadow = self.off_picture(shot, MEADOW, colours, view)
            found = [(rect, self.off_picture(shot, rect, colours, view)) for rect, _ in checks]
            good = meadow <= 10 and all((share >= 15) == drawn for (rect, share), (_, drawn) in zip(found, checks))
            return good or "meadow %d%% off the picture, %s" % (meadow, found)
        return self.run.wait_shot(what, test, name)

    def close_notice(self):
        """Closes the town's arrival notice (a story panel at the bottom) with its diamond, which
        shows once the text has been typed; a click before that finishes the typing."""
        run, s, w, h = self.run, self.s, self.w, self.h
        vx, vy = self.view
        # The panel stands in the bottom third, 15 units above the middle of a 84-unit window;
        # its upper part lies above the row of location buttons.
        top = h * 5 // 6 - 84 * s // 2 - 15 * s
        panel = ((w // 2 - 130 * s + vx) // s, (top + vy) // s, 260, 40)

        # The diamond stands over the town's journal button: a click is made only while the
        # notice still shows, or it would open the journal.
        def closed():
            shot = run.grab("notice")
            if self.off_picture(shot, panel, self.palette(shot)) < 15:
                return True
            run.click(w // 2 + 107 * s, top + 83 * s)
            run.park()
            return None
        run.wait("the arrival notice did not close", closed, pause=1.0)

"""The end-to-end runs' library: a run starts a program in a scratch folder of its own with an X
server of its own, finds its window, clicks and types there through xdotool, and waits for
conditions on screenshots (xwd) or on the program's diagnostic lines, each with a generous
deadline. A failed run prints what it waited for and what it saw last, the program's output
and errors, and keeps its screenshots and output in the evidence folder (E2E_KEEP, or else
e2e-evidence in the current folder).

A case is one short file that uses a Run:

    with e2elib.Run("lists x1") as run:
        run.start(program, "1")
        run.wait_window("Derorariv lists", r"^\\(demo\\) title")
        ...

Nothing here expects anything from how long something took: a slow or busy machine only
makes a run take longer. E2E_WAIT (seconds, 240 unless set) bounds every single wait."""
import array
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import zlib
from collections import Counter

import xgrab
import xwdshift

WAIT = float(os.environ.get("E2E_WAIT", "240"))
# The leak checker's suppressions: memory of outside libraries only.
SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "lsan.supp")
# A look its caller makes again when it fails (a menu asked for once more) gives up sooner:
# what it waits for comes within a few frames or not at all, and a quarter of the full wait
# still leaves a slow machine a minute. The caller's last try waits the full time.
RETRY_WAIT = WAIT / 4


# The id of the screen transition of a save's load.
LOAD_TRANSITION = "5"


class Failed(Exception):
    """A check did not hold: the run ends with this message."""


def name_id(name):
    """The number the game makes of a name (its transitions' and widgets' ids)."""
    value = 0
    for byte in name.encode():
        value = ((value << 1) ^ (byte - 256 if byte > 127 else byte)) & 0xFFFFFFFF
    return value - (1 << 32) if value >= 1 << 31 else value


def colour(value):
    """(R, G, B) from "R,G,B" or a tuple."""
    if isinstance(value, str):
        return tuple(int(v) for v in value.split(","))
    return tuple(value)


def inside(inner, outer):
    """Whether the rectangle INNER (x, y, w, h) stands wholly inside OUTER."""
    (ix, iy, iw, ih), (ox, oy, ow, oh) = inner, outer
    return ox <= ix and oy <= iy and ix + iw <= ox + ow and iy + ih <= oy + oh


def apart(a, b):
    """Whether the rectangles A and B (x, y, w, h) share no pixel."""
    (ax, ay, aw, ah), (bx, by, bw, bh) = a, b
    return ax + aw <= bx or bx + bw <= ax or ay + ah <= by or by + bh <= ay


def arguments(count):
    """The case's first COUNT command-line arguments, and a list of the rest."""
    args = sys.argv[1:]
    if len(args) < count:
        sys.exit("usage: %s: %d arguments or more" % (sys.argv[0], count))
    return args[:count] + [args[count:]]


def read_png(path):
    """An 8-bit, not interlaced PNG picture: (width, height, channels, rows), each row the
    bytes of its pixels, channel after channel."""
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
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


class Shot:
    """One screenshot of a window (an xwd ZPixmap of 32 bits a pixel, as Xvfb's 24-bit screen
    gives): colours counted in rectangles, and compared with another screenshot."""

    def __init__(self, data):
        fields = struct.unpack(">25I", data[:100])
        self.data = data
        self.width, self.height = fields[4], fields[5]
        self.offset = fields[0] + fields[19] * 12
        self.line = fields[12]
        if fields[11] != 32:
            raise Failed("unsupported screenshot depth %d" % fields[11])
        self.order = "little" if fields[7] == 0 else "big"
        masks = fields[14:17]
        self.masks = [(m, (m & -m).bit_length() - 1) for m in masks]
        self._colours = {}

    def clip(self, rect):
        if rect is None:
            return 0, 0, self.width, self.height
        x, y, w, h = (int(v) for v in rect)
        left, top = max(0, x), max(0, y)
        return left, top, max(left, min(self.width, x + w)), max(top, min(self.height, y + h))

    def _row(self, y, left, right):
        start = self.offset + y * self.line
        row = array.array("I", self.data[start + left * 4:start + right * 4])
        if (self.order == "little") != (sys.byteorder == "little"):
            row.byteswap()
        return row

    def rgb(self, value):
        return tuple((value & m) >> s for m, s in self.masks)

    def colours(self, rect=None):
        """Counter of the rectangle's colours, (R, G, B) each."""
        box = self.clip(rect)
        # A test and the text it gives on failure often count the same rectangle of one shot.
        counts = self._colours.get(box)
        if counts is None:
            counts = self._colours[box] = self._count_colours(*box)
        return Counter(counts)

    def _count_colours(self, left, top, right, bottom):
        # Counting pixel by pixel makes a number of each; most rows of a window are one colour
        # or the same as the row above, and those are counted whole.
        raw = Counter()
        width = right - left
        if width <= 0:
            return raw
        previous = previous_counts = None
        for y in range(top, bottom):
            start = self.offset + y * self.line + left * 4
            data = self.data[start:start + width * 4]
            if data != previous:
                if data[:4] * width == data:
                    previous_counts = Counter({self._row(y, left, left + 1)[0]: width})
                else:
                    previous_counts = Counter(self._row(y, left, right))
                previous = data
            raw.update(previous_counts)
        out = Counter()
        for value, n in raw.items():
            out[self.rgb(value)] += n
        return out

    def count(self, want, rect=None):
        """How many pixels of the rectangle have the colour."""
        return self.colours(rect)[colour(want)]

    def share(self, want, rect=None):
        """The per cent (rounded down) of the rectangle's pixels in the colour."""
        counts = self.colours(rect)
        total = sum(counts.values())
        return 100 * counts[colour(want)] // total if total else 0

    def ink(self, rect=None):
        """The pixels of the rectangle other than its most common colour."""
        counts = self.colours(rect)
        return sum(counts.values()) - (counts.most_common(1)[0][1] if counts else 0)

    def pixel(self, x, y):
        return self.rgb(self._row(y, x, x + 1)[0])

    def _differing(self, other, rect):
        left, top, right, bottom = self.clip(rect)
        for y in range(top, bottom):
            a, b = self._row(y, left, right), other._row(y, left, right)
            if a == b:
                continue
            yield y, [left + i for i, (p, q) in enumerate(zip(a, b)) if (p ^ q) & 0xFFFFFF]

    def differs(self, other, rect=None):
        """How many pixels of the rectangle differ from OTHER's."""
        return sum(len(columns) for _, columns in self._differing(other, rect))

    def box(self, other, rect=None, least=1, column_share=0):
        """The smallest rectangle (x, y, w, h) holding the pixels that differ from OTHER's, of
        the rows where LEAST or more differ and, within those rows, of the columns where at
        least COLUMN_SHARE of the fullest column's count do; None when none do."""
        top = bottom = None
        counts = {}
        for y, columns in self._differing(other, rect):
            if columns and len(columns) >= least:
                top = y if top is None else top
                bottom = y
                for x in columns:
                    counts[x] = counts.get(x, 0) + 1
        if top is None:
            return None
        fullest = max(counts.values())
        kept = [x for x, n in counts.items() if n >= column_share * fullest]
        return (min(kept), top, max(kept) - min(kept) + 1, bottom - top + 1)

    def bands(self, other, rect=None, least=1, gap=0):
        """The boxes (x, y, w, h) of the bands of rows where LEAST or more pixels differ from
        OTHER's, two bands apart where more than GAP rows between them do not, the lowest
        first: a window apart from what changed above or below it (a message sliding in, a
        ship's wake)."""
        found = []
        for y, columns in self._differing(other, rect):
            if len(columns) < least:
                continue
            if found and y - found[-1][1] <= gap + 1:
                top, _, left, right = found[-1]
                found[-1] = [top, y, min(left, columns[0]), max(right, columns[-1])]
            else:
                found.append([y, y, columns[0], columns[-1]])
        return [(left, top, right - left + 1, bottom - top + 1) for top, bottom, left, right in reversed(found)]

    def shift(self, other, rect):
        """How far the picture in the rectangle moved from this screenshot to OTHER:
        (dx, dy), one of them 0 (dy > 0: it moved down), or None when no shift fits."""
        found = xwdshift.shift(xwdshift.parse(self.data), xwdshift.parse(other.data), list(rect))
        return None if found == "none" else tuple(int(v) for v in found.split())

    def run_length(self, rect):
        """How many pixels from the rectangle's start, row by row, have the colour of its first
        pixel, and that colour."""
        left, top, right, bottom = self.clip(rect)
        first, run = None, 0
        for y in range(top, bottom):
            for value in self._row(y, left, right):
                c = self.rgb(value)
                if first is None:
                    first = c
                if c != first:
                    return run, first
                run += 1
        return run, first

    def nearest_tile(self, want, cx, cy, tile, radius, skip=0):
        """The screen centre (x, y) of the tile nearest to (CX, CY) whose middle is mostly the
        colour, on a grid of TILE-pixel tiles centred there, up to RADIUS tiles away and
        further than SKIP; None when none is."""
        want = colour(want)
        tiles = sorted(((dx, dy) for dx in range(-radius, radius + 1) for dy in range(-radius, radius + 1)
                        if max(abs(dx), abs(dy)) > skip), key=lambda d: (d[0] ** 2 + d[1] ** 2, d[1], d[0]))
        half = max(tile // 4, 1)
        for dx, dy in tiles:
            x, y = cx + dx * tile, cy + dy * tile
            if x - half < 0 or y - half < 0 or x + half >= self.width or y + half >= self.height:
                continue
            # Every second pixel each way is enough to tell a tile's ground.
            samples = [(px, py) for px in range(x - half, x + half, 2) for py in range(y - half, y + half, 2)]
            if 4 * sum(self.pixel(px, py) == want for px, py in samples) >= 3 * len(samples):
                return x, y
        return None

    def text_runs(self, top, bottom, right=None, gap=8):
        """The runs (first x, last x) of columns holding anything but the band's most common
        colour, in rows TOP to BOTTOM left of RIGHT; two runs part where more than GAP columns
        hold nothing: the titles along a menu bar."""
        right = self.width if right is None else right
        rows = range(top, bottom)
        ground = Counter(self.pixel(x, y) for y in rows for x in range(0, right, 4)).most_common(1)[0][0]
        inked = [any(self.pixel(x, y) != ground for y in rows) for x in range(right)]
        runs, start, blank, last = [], None, 0, 0
        for x, ink in enumerate(inked + [False] * (gap + 1)):
            if ink:
                start = x if start is None else start
                blank, last = 0, x
            elif start is not None:
                blank += 1
                if blank > gap:
                    runs.append((start, last))
                    start = None
        return runs

    def describe(self, rect=None, top=4):
        """The rectangle's most common colours, for a failure's message."""
        counts = self.colours(rect)
        total = sum(counts.values()) or 1
        return ", ".join("%d,%d,%d %d%%" % (c + (100 * n // total,)) for c, n in counts.most_common(top))


class Run:
    """One end-to-end run: a scratch folder, an X server, the program, its window."""

    def __init__(self, label, hide=None):
        self.label = label
        self.hide = re.compile(hide) if hide else None
        self.work = tempfile.mkdtemp(prefix="e2e.")
        self.process = None
        self.xvfb = None
        self.window = None
        self.scale = 1
        self.parking = None
        self.pointer = None
        self.xclose = None

    # --- The run's frame ---------------------------------------------------------------------

    def __enter__(self):
        # A game built with the sanitizers checks for leaks at its end, and a leak fails the run
        # by its exit status; only the OpenGL driver's own memory is passed over.
        if "suppressions=" not in os.environ.get("LSAN_OPTIONS", ""):
            os.environ["LSAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("LSAN_OPTIONS"),
                                                                "suppressions=" + SUPPRESSIONS]))
        # The software renderer draws every frame on the processor, and a dozen runs share a
        # few cores: what a run waits for is timed by the clock, not by frames, so ten frames
        # a second show the same and leave the processor to the game's own work and the other
        # runs (a game idling at thirty cost a third of a core, most of a run's processor time
        # on a machine of two cores).
        os.environ.setdefault("DERORARIV_FRAME_LIMIT", "10")
        self.start_display()
        return self

    def __exit__(self, kind, error, trace):
        failed = kind is not None
        if failed:
            if isinstance(error, Failed):
                print("FAIL (%s): %s" % (self.label, error))
            else:
                print("FAIL (%s): %s" % (self.label, "".join(traceback.format_exception(kind, error, trace))))
            print("--- output:")
            for line in self.output().splitlines():
                if not self.hide or not self.hide.search(line):
                    print(line)
            print("--- errors:")
            print(self.read("err.txt"))
        self.stop()
        if failed or os.environ.get("E2E_KEEP"):
            keep = os.path.join(os.environ.get("E2E_KEEP") or os.path.join(os.getcwd(), "e2e-evidence"),
                                self.label.replace(" ", "_"))
            shutil.rmtree(keep, ignore_errors=True)
            shutil.copytree(self.work, keep, ignore=lambda folder, names: ["data"] if folder == self.work else [])
            if failed:
                print("evidence kept in %s" % keep)
        shutil.rmtree(self.work, ignore_errors=True)
        if failed:
            sys.stdout.flush()
            os._exit(1)
        print("%s: ok" % self.label)
        return False

    def fail(self, message):
        raise Failed(message)

    def stop(self):
        if self.xvfb and self.xvfb.poll() is None:
            xgrab.forget(os.environ.get("DISPLAY", ""))
        for child in (self.process, self.xvfb):
            if child and child.poll() is None:
                child.kill()
                child.wait()

    def path(self, name):
        return os.path.join(self.work, name)

    def read(self, name):
        try:
            with open(self.path(name), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def start_display(self):
        """An X server on a free display of its own: no other run covers the window or takes
        its keys."""
        read, write = os.pipe()
        with open(self.path("xvfb.txt"), "w") as log:
            self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                                          "-nolisten", "tcp", "-noreset"], pass_fds=(write,),
                                         stdout=log, stderr=subprocess.STDOUT)
        os.close(write)
        number = b""
        end = time.monotonic() + WAIT
        while time.monotonic() < end and not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            self.fail("no X server: %s" % self.read("xvfb.txt"))
        os.environ["DISPLAY"] = ":" + number.decode().strip()

    # --- The program -------------------------------------------------------------------------

    def copy_data(self, source, saves=()):
        """The game's data folder copied into the run's, its saves only SAVES."""
        target = self.path("data")

        def copy(origin, copied):
            # The music and the sound effects are nine tenths of the folder, and no run writes
            # them: they are linked, not copied, so that a dozen runs side by side do not each
            # write tens of megabytes to the disk.
            if os.path.relpath(origin, source).split(os.sep)[0] in ("music", "sfx"):
                os.symlink(os.path.abspath(origin), copied)
                return copied
            return shutil.copy2(origin, copied)
        shutil.copytree(source, target, symlinks=True, copy_function=copy)
        shutil.rmtree(os.path.join(target, "savegames"), ignore_errors=True)
        os.makedirs(os.path.join(target, "savegames"))
        for save in saves:
            shutil.copy(save, os.path.join(target, "savegames"))
        return target

    def write_conf(self, **settings):
        with open(self.path("data/conf.dat"), "w") as f:
            for key, value in settings.items():
                f.write("%s=%s\n" % (key, value))

    def write_settings(self, width, height, scale, **changes):
        """The settings a run starts from, written before the game starts: a window of WIDTH x
        HEIGHT at SCALE, English, no music and no sounds, the welcome seen, the view following
        the selected member, the summer palette; CHANGES (setting=value) differ from these."""
        settings = dict(fullscreen="no", width=width, height=height, scale=scale, fpslimit="yes", lang="en",
                        music="no", sfx="no", notifications="yes", welcomeshown="yes", viewfollow="yes",
                        mousemapscroll="no", mouseinvscroll="yes", scrollspeed=4, warmcolors="no", pal=0)
        settings.update(changes)
        self.write_conf(**settings)
        self.scale = int(scale)

    def string(self, key):
        """The English text of KEY in the game's string table (of the run's data/)."""
        with open(self.path("data/localization/en/strings.dat"), encoding="utf-8", errors="replace") as f:
            for line in f:
                name, colon, text = line.rstrip("\r\n").partition(": ")
                if colon and name == key:
                    return text
        self.fail("the string table has no %s" % key)

    def start(self, program, *args, append=False):
        """Starts PROGRAM in the run's folder, its output in out.txt and err.txt."""
        mode = "a" if append else "w"
        with open(self.path("out.txt"), mode) as out, open(self.path("err.txt"), mode) as err:
            # A path given from here stays right from the run's folder.
            program = os.path.abspath(program) if os.sep in program else program
            self.process = subprocess.Popen([program, *args], cwd=self.work, stdout=out, stderr=err)

    def running(self):
        return self.process is not None and self.process.poll() is None

    def output(self):
        return self.read("out.txt")

    def lines(self, pattern):
        """How many lines of the output match PATTERN."""
        found = re.compile(pattern, re.M)
        return len(found.findall(self.output()))

    def last_line(self, pattern):
        found = re.findall(pattern if pattern.endswith("$") else pattern + ".*$", self.output(), re.M)
        return found[-1] if found else ""

    # --- Waiting -----------------------------------------------------------------------------

    def wait(self, what, check, pause=0.1, seen=None, limit=None, retry=False):
        """Calls CHECK until it returns a true value, which is returned; fails after WAIT
        seconds (LIMIT when given, for work known to take long, such as a world's making;
        RETRY_WAIT with RETRY, for a try the caller makes again) with WHAT and, when given,
        what SEEN() tells of the last look. The program ending meanwhile fails at once."""
        limit = RETRY_WAIT if retry else max(limit or WAIT, WAIT)
        end = time.monotonic() + limit
        while True:
            result = check()
            if result:
                return result
            if self.process is not None and not self.running():
                # It may have ended just after that look, as it was waited for: one more look.
                result = check()
                if result:
                    return result
                self.fail("the program ended (status %s) while waiting: %s" % (self.process.returncode, what))
            if time.monotonic() >= end:
                self.fail("%s (waited %g s%s)" % (what, limit, "; saw " + seen() if seen else ""))
            time.sleep(pause)

    def wait_line(self, pattern, what, limit=None):
        """Waits for a line of the output matching PATTERN."""
        self.wait(what, lambda: self.lines(pattern) > 0,
                  seen=lambda: "no line matching [%s]" % pattern, limit=limit)

    def wait_more(self, pattern, before, what):
        """Waits until more lines match PATTERN than BEFORE, the count before an action."""
        self.wait(what, lambda: self.lines(pattern) > before,
                  seen=lambda: "%d lines matching [%s]" % (self.lines(pattern), pattern))

    # A screen transition has uncovered the whole screen again: until then screenshots show
    # some of its cells and the game drops clicks.
    UNCOVERED = r"^Transition finished \(ID: %s\)$"

    def transitions(self, ident=r"-?\d+"):
        """How many screen transitions (of id IDENT, a pattern) have ended."""
        return self.lines(self.UNCOVERED % ident)

    def wait_uncovered(self, before, what, ident=r"-?\d+"):
        """Waits until more screen transitions (of id IDENT) have ended than BEFORE."""
        self.wait_more(self.UNCOVERED % ident, before, what)

    def wait_window(self, title, ready=None):
        """Waits for the window with the exact title and, with READY, a line matching it."""
        def found():
            ids = subprocess.run(["xdotool", "search", "--name", "^%s$" % re.escape(title)],
                                 capture_output=True, text=True).stdout.split()
            return ids and (not ready or self.lines(ready) > 0) and ids[0]
        self.window = self.wait("the window %s%s" % (title, " and a line matching [%s]" % ready if ready else ""),
                                found)
        return self.window

    # --- Places the game reports ------------------------------------------------------------
    # The game tells where each visible window, button, list row, text field and check box
    # stands when it appears, moves or changes its words:
    #   Placed <kind> <id> in <owner> at (x, y, w, h) "<text>"
    # <id> is the widget's id (name_id of its name; a row's index), <owner> the id of the
    # window holding it (a row's list). Kind "text" tells where the letters of what is typed
    # into a text field stand, and of the texts the game marks (the skill slots' prompts, the
    # lines over the map, the speed readout, a banner's words); "plate" the plate behind such a
    # text; "image", "bar" and "titlebar" the marked pictures, value bars and title bars; "dial"
    # the sailing panel's speed dial; "checkbox" an empty check box, "checkedbox" a ticked one.
    PLACED = re.compile(r'^Placed (\w+) (-?\d+) in (-?\d+) at \((-?\d+), (-?\d+), (\d+), (\d+)\) "(.*)"$', re.M)

    def places(self, kind=None, text=None, ident=None, owner=None, since=0, before=None):
        """The reported places matching, oldest first, each (kind, id, owner, (x, y, w, h),
        text), among the output's lines from character SINCE on (see mark()) and, with
        BEFORE, ending before that mark. TEXT is a pattern matched against the whole text;
        IDENT and OWNER take a number or a name."""
        def number(value):
            return name_id(value) if isinstance(value, str) else value
        found = []
        output = self.output()
        for m in self.PLACED.finditer(output if before is None else output[:before], since):
            k, i, o = m.group(1), int(m.group(2)), int(m.group(3))
            if kind is not None and k != kind:
                continue
            if ident is not None and i != number(ident):
                continue
            if owner is not None and o != number(owner):
                continue
            if text is not None and not re.fullmatch(text, m.group(8)):
                continue
            found.append((k, i, o, tuple(int(m.group(g)) for g in range(4, 8)), m.group(8)))
        return found

    def rows_inside(self, rect, since=0):
        """The list rows reported after SINCE that stand inside the rectangle (a window's), as
        places() gives them."""
        x, y, w, h = rect
        return [p for p in self.places(kind="row", since=since)
                if x <= p[3][0] < x + w and y <= p[3][1] < y + h]

    def mark(self):
        """A point in the output: places() and wait_place() with SINCE look only after it."""
        return len(self.output())

    def wait_place(self, what, kind=None, text=None, ident=None, owner=None, since=0):
        """Waits until the game reports a matching place and returns the newest one's
        rectangle (x, y, w, h)."""
        found = self.wait(what, lambda: self.places(kind, text, ident, owner, since),
                          seen=lambda: "places: %s" % ", ".join(
                              "%s %d %r" % (p[0], p[1], p[4]) for p in self.places(since=since)[-12:]))
        return found[-1][3]

    def words_inside(self, what, window, text, ident=None, since=0):
        """Waits until the game tells the words TEXT (a pattern) of a text of WINDOW (an id or a
        name), with IDENT when given, told after SINCE, and checks they stand whole inside the
        window's newest place; returns the words' rectangle. WHAT names the words."""
        words = self.wait_place("the game tells no %s in its window" % what, kind="text", text=text, ident=ident,
                                owner=window, since=since)
        frame = self.wait_place("no window %s for the %s" % (window, what), kind="window", ident=window)
        if not inside(words, frame):
            self.fail("the %s at %s leave their window at %s" % (what, words, frame))
        return words

    def click_place(self, what, kind=None, text=None, ident=None, owner=None, since=0, button=1):
        """Waits for a matching place and clicks its middle; returns its rectangle."""
        x, y, w, h = self.wait_place(what, kind, text, ident, owner, since)
        self.click(x + w // 2, y + h // 2, button)
        return (x, y, w, h)

    def click_place_until(self, what, done, kind=None, text=None, ident=None, owner=None, since=0, every=4.0,
                          button=1):
        """Waits for a matching place and clicks its middle (its newest place each time) until
        DONE() returns a true value, which is returned; WHAT names the press, told when the game
        never takes it."""
        def press():
            x, y, w, h = self.wait_place("%s: the place to press" % what, kind, text, ident, owner, since)
            self.click(x + w // 2, y + h // 2, button)
        return self.press_until(what, press, done, every)

    def click_place_for(self, pattern, what, every=5.0, **place):
        """Clicks the middle of the reported place matching PLACE (kind, text, ident, owner,
        since, as click_place_until's) until one more line matches PATTERN."""
        before = self.lines(pattern)
        return self.click_place_until(what, lambda: self.lines(pattern) > before, every=every, **place)

    def named_id(self, name):
        """The id NAME ("GuiId.YES") stands for, as the game tells it at its start ("Named id
        GuiId.YES = 143"): the same table the scripts read it from."""
        pattern = r"^Named id %s = (-?\d+)$" % re.escape(name)
        self.wait_line(pattern, "the game told no id %s" % name)
        return int(re.findall(pattern, self.output(), re.M)[-1])

    def gone(self, window, since=0):
        """Whether the game has told that WINDOW (an id or a name) went, after SINCE."""
        ident = name_id(window) if isinstance(window, str) else window
        return re.search(r"^Gone window %d$" % ident, self.output()[since:], re.M) is not None

    OKAY = re.compile(r'^Placed button -?\d+ in (-?\d+) at \((-?\d+), (-?\d+), (\d+), (\d+)\) "Okay"$', re.M)

    def open_note(self, since=0, before=None):
        """The newest note (a window with an Okay) the game placed between the output's marks
        SINCE and BEFORE (its end without) whose window has not gone since: (window, the Okay's
        rectangle, the mark after its place), or None."""
        output = self.output()
        okays = list(self.OKAY.finditer(output[:before] if before is not None else output, since))
        if not okays or self.gone(int(okays[-1].group(1)), okays[-1].end()):
            return None
        return int(okays[-1].group(1)), tuple(int(okays[-1].group(g)) for g in range(2, 6)), okays[-1].end()

    def close_open_note(self, what="an open note's Okay did not close it", since=0, before=None):
        """Closes the note open_note(SINCE, BEFORE) finds by its Okay, pressed again until the
        game tells its window went; whether there was one. Notes show one at a time: one still
        open holds back the next and may stand over what a run clicks next."""
        note = self.open_note(since, before)
        if not note:
            return False
        window, (x, y, w, h), placed = note
        self.press_until(what, lambda: self.click(x + w // 2, y + h // 2), lambda: self.gone(window, placed))
        self.park()
        return True

    NOTE_SHOWN = re.compile(r'^Note shown "(.*)"$', re.M)

    def note_told(self, key, since=0):
        """Where the game told, after SINCE, that the note with the words of the string KEY came
        up (it tells each note's words on one line): the mark after that line, or None."""
        words = " ".join(self.string(key).split())
        for note in self.NOTE_SHOWN.finditer(self.output(), since):
            if " ".join(note.group(1).split()) == words:
                return note.end()
        return None

    def note_over(self, x, y):
        """The open note (as open_note() finds it) when it stands over the point (X, Y), its
        window's newest place or its Okay (which hangs below the frame) holding it, else None.
        A note takes a press or release on it: nothing beneath (the map, a menu pinned there)
        sees the click."""
        note = self.open_note()
        if not note:
            return None
        window, okay, placed = note
        frames = self.places(kind="window", ident=window, before=placed)
        rects = [okay] + ([frames[-1][3]] if frames else [])
        return note if any(rx <= x < rx + rw and ry <= y < ry + rh for rx, ry, rw, rh in rects) else None

    def clear_notes_over(self, x, y):
        """Closes the notes that stand over (X, Y) by their Okay, as a player does before
        clicking what lies beneath: closing one may bring up the next in the same place."""
        for _ in range(12):
            if not self.note_over(x, y):
                return
            self.close_open_note("the note over (%d, %d) did not close by its Okay" % (x, y))
        self.fail("notes over (%d, %d) kept coming up" % (x, y))

    # --- Title screen ------------------------------------------------------------------------

    def start_title(self, program, append=False):
        """Starts PROGRAM (its output added to the last start's with APPEND), waits for its
        window and for the title menu's "Load game" where the game reports it; returns the
        mark where this start's output begins."""
        since = self.mark() if append else 0
        self.start(program, append=append)
        self.window = None
        self.wait_window("Derorariv", r"^Mainmenu init$")
        self.focus()
        self.wait_place("no title menu", kind="button", text="Load game", since=since)
        return since

    def load_from_title(self, save=None, row=0, what="the save was not loaded", since=0):
        """The title menu's "Load game" (reported after SINCE), the save's row (the save file
        named SAVE, or else the row ROW, 0 the first) and Load, each pressed again until the
        game takes it; returns once the game says it is restored and the load's dissolve has
        uncovered the screen, the pointer parked."""
        opened = self.mark()
        self.click_place_until("\"Load game\" opened no load window", lambda: self.places(
            kind="window", ident="loadWnd", since=opened), kind="button", text="Load game", since=since)
        self.park()
        self.load_in_window(save, row, what, opened)

    def load_in_window(self, save=None, row=0, what="the save was not loaded", since=0):
        """The open load window's (reported after SINCE) row of the save file SAVE (or else the
        row ROW) and Load, pressed again until the load window goes; returns once the game says
        it is restored and the load's dissolve has uncovered the screen, the pointer parked."""
        shown, restored = self.transitions(LOAD_TRANSITION), self.lines(r"^Game restored!$")
        row_place = dict(kind="row", owner="loadWndList", since=since)
        if save is not None:
            name = os.path.basename(save)
            row_place["text"] = re.escape(name[:-4] if name.endswith(".sav") else name) + r"(\.sav)?"
        else:
            row_place["ident"] = row

        # Loading needs a row chosen: the row, then Load, until the load window goes.
        def press():
            x, y, w, h = self.wait_place("the load window lists no save %s" % (save or row), **row_place)
            self.click(x + w // 2, y + h // 2)
            self.click_place("the load window has no Load", kind="button", ident="loadWndLoadBtn", since=since)
        self.press_until("the save's row and Load started no load", press, lambda: self.gone("loadWnd", since),
                         every=5.0)
        self.park()
        self.wait_more(r"^Game restored!$", restored, what)
        self.wait_uncovered(shown, "the loaded game's screen was not uncovered", LOAD_TRANSITION)

    def save_in_window(self, name, since=0):
        """The open save window's (reported after SINCE) "new" row and Save, pressed again until
        the new-save window shows; NAME typed there and its Save pressed again until it goes;
        returns the save's path once the game says it saved."""
        saved = self.lines(r"^Game saved!$")
        self.name_new_save(name, since)
        self.click_place_until("the new-save window's Save was not taken", lambda: self.gone("saveWndNew", since),
                               kind="button", ident="newSaveConfirm", since=since, every=5.0)
        self.park()
        self.wait_more(r"^Game saved!$", saved, "the game was not saved as %s" % name)
        return self.path("data/savegames/%s.sav" % name)

    def name_new_save(self, name, since=0):
        """The open save window's (reported after SINCE) "new" row and Save, pressed again until
        the new-save window shows, and NAME typed there; returns the middle of its Save."""
        def press():
            self.click_place("the save window has no \"new\" row", kind="row", ident=0, owner="saveWndList",
                             since=since)
            self.click_place("the save window has no Save", kind="button", ident="saveWndSaveBtn", since=since)
        self.press_until("the \"new\" row and Save opened no new-save window", press,
                         lambda: self.places(kind="window", ident="saveWndNew", since=since), every=5.0)
        self.park()
        self.type(name)
        x, y, w, h = self.wait_place("the new-save window has no Save", kind="button", ident="newSaveConfirm",
                                     since=since)
        return x + w // 2, y + h // 2

    def focus(self):
        if subprocess.run(["xdotool", "windowfocus", "--sync", self.window], capture_output=True).returncode:
            subprocess.run(["xdotool", "windowfocus", self.window], capture_output=True)

    def grab(self, name=None):
        """A screenshot of the window, kept as NAME.xwd when named."""
        try:
            shot = Shot(xgrab.grab(self.window))
        except xgrab.GrabFailed as failed:
            self.fail("screenshot failed: %s" % failed)
        if name:
            self.keep(shot, name)
        return shot

    def keep(self, shot, name):
        """Keeps the screenshot as NAME.xwd, the evidence of the run."""
        with open(self.path(name + ".xwd"), "wb") as f:
            f.write(shot.data)

    def wait_shot(self, what, test, name, pause=0.1, retry=False):
        """Screenshots until TEST(shot) holds and returns that screenshot (kept as NAME.xwd,
        as is the last one looked at when the wait fails). TEST returns True, or False or a
        text of what it saw, told on failure. RETRY as wait's."""
        last = {}

        def look():
            # A window that is found but not yet shown (a busy machine maps it late) cannot be
            # captured: that look saw nothing, the next one tries again.
            try:
                shot = self.grab()
            except Failed as failed:
                last["seen"] = str(failed)
                return None
            last["shot"] = shot
            verdict = test(shot)
            last["seen"] = verdict if isinstance(verdict, str) else ""
            return shot if verdict is True else None
        try:
            return self.wait(what, look, pause, seen=lambda: last.get("seen") or "the screenshot %s.xwd" % name,
                             retry=retry)
        finally:
            # Written once, not at every look: a look at a full window is megabytes.
            if "shot" in last:
                self.keep(last["shot"], name)

    def wait_share(self, what, name, want, rect, least=None, below=None):
        """Screenshots until the share (per cent) of the colour in the rectangle is LEAST or
        more, or below BELOW."""
        def test(shot):
            share = shot.share(want, rect)
            if (least is not None and share >= least) or (below is not None and share < below):
                return True
            return "%d%% of %s in %s: %s" % (share, want, list(rect), shot.describe(rect))
        return self.wait_shot(what, test, name)

    def wait_count(self, what, name, want, rect, least=None, below=None):
        """Screenshots until the rectangle holds LEAST or more pixels of the colour, or fewer
        than BELOW."""
        def test(shot):
            n = shot.count(want, rect)
            if (least is not None and n >= least) or (below is not None and n < below):
                return True
            return "%d pixels of %s in %s: %s" % (n, want, list(rect), shot.describe(rect))
        return self.wait_shot(what, test, name)

    def wait_change(self, what, before, name, rect, least=200, below=None, retry=False):
        """Screenshots until LEAST or more pixels of the rectangle differ from BEFORE (or, with
        BELOW, fewer than BELOW do). RETRY as wait's."""
        def test(shot):
            n = shot.differs(before, rect)
            if (below is None and n >= least) or (below is not None and n < below):
                return True
            return "%d pixels of %s differ from before" % (n, list(rect))
        return self.wait_shot(what, test, name, retry=retry)

    def wait_rest(self, what, name, rect, still=50, pause=0.2):
        """Screenshots until two in a row differ in fewer than STILL pixels of the rectangle."""
        previous = [self.grab()]

        def test(shot):
            n = shot.differs(previous[0], rect)
            previous[0] = shot
            return True if n < still else "%d pixels changed between the last two" % n
        return self.wait_shot(what, test, name, pause)

    def wait_settled_view(self, what, name, rect, pause=0.2):
        """Screenshots until two in a row show the picture in the rectangle unmoved."""
        previous = [self.grab()]

        def test(shot):
            moved = previous[0].shift(shot, rect)
            previous[0] = shot
            return True if moved == (0, 0) else "moved by %s between the last two" % (moved,)
        return self.wait_shot(what, test, name, pause)

    def watch(self, what, looks, until=None, moved=False, min_shots=1, seconds=None, name="watch", limit=None):
        """Takes screenshots one after another and, for each, counts per (COLOUR, RECT) of
        LOOKS the pixels of the colour (with MOVED, those that had not the colour in the
        screenshot before: what moved, where a plain count stays level while things fall
        through); returns the rows of counts, one a screenshot, also kept in NAME.txt. Stops
        once UNTIL(rows) holds with MIN_SHOTS taken, and fails after WAIT seconds (LIMIT when
        given, for a watch over many waits) with the rows seen; with SECONDS instead, looks that
        long (and at MIN_SHOTS screenshots at least)."""
        looks = [(colour(c), rect) for c, rect in looks]
        previous = [set() for _ in looks]
        rows = []
        end = time.monotonic() + (seconds if seconds is not None else limit or WAIT)

        def seen():
            return "/".join(" ".join(str(n) for n in row) for row in rows[-12:])
        while True:
            shot = self.grab()
            row = []
            mask = sum(m for m, _ in shot.masks)
            for index, (want, rect) in enumerate(looks):
                raw = sum(c << s for c, (_, s) in zip(want, shot.masks))
                left, top, right, bottom = shot.clip(rect)
                have = set()
                for y in range(top, bottom):
                    have.update((x, y) for x, value in enumerate(shot._row(y, left, right), left)
                                if value & mask == raw)
                row.append(len(have - previous[index]) if moved else len(have))
                previous[index] = have
            rows.append(row)
            with open(self.path(name + ".txt"), "a") as f:
                f.write(" ".join(str(n) for n in row) + "\n")
            if len(rows) >= min_shots:
                if until is not None and seconds is None and until(rows):
                    return rows
                if time.monotonic() >= end:
                    if seconds is not None:
                        return rows
                    self.fail("%s (waited %g s; counts per screenshot, the last ones: %s)" % (what, limit or WAIT, seen()))
            if self.process is not None and not self.running():
                self.fail("the program ended while watching: %s" % what)
            time.sleep(0.05)

    # --- Input -------------------------------------------------------------------------------

    def xdotool(self, *args):
        subprocess.run(["xdotool", *[str(a) for a in args]], check=True)

    def move(self, x, y):
        self.xdotool("mousemove", "--window", self.window, int(x), int(y))
        self.pointer = (int(x), int(y))

    def click(self, x, y, button=1):
        """A click at a point of the window. The game tests presses and releases where they
        happened, so the pointer may move on at once."""
        self.move(x, y)
        self.xdotool("click", button)

    def click_for(self, x, y, pattern, what, every=5.0, button=1):
        """Clicks until one more line matches PATTERN. A game busy ending a turn (or still
        dissolving a screen, or starved of processor time) drops a click made meanwhile, as it
        should; a player clicks again, and so does this, EVERY seconds apart (far from a double
        click). A note standing over the point is closed first, each time: it would take the
        click. A failure names the click WHAT and how often it was made."""
        self.act_until(lambda: self.click_clear(x, y, button), pattern, what, every)

    def click_point_until(self, x, y, what, done, every=5.0, button=1):
        """Clicks (X, Y) as click_for does until DONE() returns a true value, which is returned."""
        return self.press_until(what, lambda: self.click_clear(x, y, button), done, every)

    def click_clear(self, x, y, button=1):
        """Closes a note standing over (X, Y), which would take the click, and clicks there."""
        self.clear_notes_over(x, y)
        self.click(x, y, button)

    def key_until(self, key, pattern, what, every=4.0):
        """Presses KEY until one more line matches PATTERN: a press the game drops (a page still
        being written, a screen still dissolving) is made again EVERY seconds apart."""
        self.act_until(lambda: self.key(key), pattern, what, every)

    def act_until(self, act, pattern, what, every):
        """Calls ACT, and again EVERY seconds apart, until one more line matches PATTERN."""
        before = self.lines(pattern)
        self.press_until(what, act, lambda: self.lines(pattern) > before, every,
                         seen=lambda: "%d lines matching [%s]" % (self.lines(pattern), pattern))

    def press_until(self, what, press, done, every=4.0, seen=None):
        """Calls PRESS, and again EVERY seconds apart, until DONE() returns a true value, which
        is returned: a press the game drops (a busy frame, a screen still dissolving) is made
        again. A failure names the press WHAT, how often it was made and, with SEEN, what was
        seen last."""
        state = {"next": 0.0, "presses": 0}

        def answered():
            result = done()
            if result:
                return result
            if time.monotonic() >= state["next"]:
                press()
                state["presses"] += 1
                state["next"] = time.monotonic() + every
            return None
        return self.wait("%s (a lost press)" % what, answered,
                         seen=lambda: "pressed %d times%s" % (state["presses"], "; " + seen() if seen else ""))

    def click_until_shot(self, x, y, what, test, name, every=5.0, button=1):
        """Clicks until a screenshot passes TEST (as wait_shot's) and returns it: a click a busy
        game drops, or takes before what it clicks on is ready, is made again EVERY seconds
        apart (far from a double click)."""
        state = {"next": 0.0}

        def check(shot):
            verdict = test(shot)
            if verdict is not True and time.monotonic() >= state["next"]:
                self.click(x, y, button)
                state["next"] = time.monotonic() + every
            return verdict
        return self.wait_shot(what, check, name)

    def park(self, drawn=True):
        """The pointer rests at the case's parking place (set run.parking), away from what a
        screenshot looks at. The game draws its own pointer where the pointer is when it draws
        a frame: the park waits (a while, not failing) until a frame shows it there, so that
        no later screenshot shows it where it was. Not DRAWN (a screen that shows no pointer,
        such as a trip's deck), it only moves there: no frame would show it."""
        if not self.parking or self.pointer == tuple(self.parking):
            return
        x, y = self.parking
        if not drawn:
            self.move(x, y)
            return
        self.move_drawn(x, y)

    def move_drawn(self, x, y):
        """Moves the pointer to (X, Y) and waits (a while, not failing) until a frame shows the
        game's own pointer there: a game starved of processor time may draw nothing for a
        while, and two screenshots alike say nothing of what it will draw next until it has
        drawn the frame after the move."""
        if self.pointer == (int(x), int(y)):
            return
        # Only the spot is read from the server: a look at the whole window is megabytes, and
        # a starved game can take many looks to draw the pointer.
        spot = (x, y, 8 * self.scale, 8 * self.scale)

        def look():
            # A spot the window does not hold (a window not yet at its size) shows nothing.
            try:
                return Shot(xgrab.grab(self.window, rect=spot))
            except xgrab.GrabFailed:
                return None

        def drawn():
            shot = look()
            return shot is not None and before is not None and shot.differs(before) >= 4
        before = look()
        self.move(x, y)
        end = time.monotonic() + min(WAIT, 10)
        while time.monotonic() < end and not drawn():
            time.sleep(0.05)

    def key(self, *keys):
        self.xdotool("key", *keys)

    def hold(self, key, what, check):
        """Holds KEY down until CHECK() returns a true value, which is returned: how far a held
        key gets depends on the machine's speed, so only the condition is waited for."""
        self.xdotool("keydown", key)
        try:
            return self.wait(what, check)
        finally:
            self.xdotool("keyup", key)

    def type(self, text, delay=60):
        self.xdotool("type", "--delay", delay, text)

    # --- Ending ------------------------------------------------------------------------------

    def wait_end(self, what):
        """Waits for the program to end and checks that it ended with status 0."""
        self.wait("the program to end after %s" % what, lambda: not self.running())
        if self.process.returncode != 0:
            self.fail("the program exited with status %s after %s" % (self.process.returncode, what))
        self.process = None

    def close(self):
        """Sends the close request, as the close button would, and waits for a clean end."""
        subprocess.run([self.xclose, self.window], check=True)
        self.wait_end("the close request")

"""The steps of the demo runs: a demo program over the game's library started in a run of its
own with a copy of the data it needs, its window found once it has printed where its widgets
stand and has drawn a frame, widgets found by those lines, and the window closed as a player
closes it, the demo's closing line checked.
    case.py [SCALE] DEMO XCLOSE DATA [EXTRA...]"""
import contextlib
import os
import re
import shutil

import e2elib

# The palette's darkest colour (the demos' background) and its lightest (texts and borders).
DARK, LIGHT = "44,40,36", "232,221,194"
# The clear colour of the demos that draw under the GUI: what shows where nothing is drawn.
CLEAR = "20,90,140"


@contextlib.contextmanager
def demo(label, title, ready, args=(), scaled=True, data="fonts", colours=2, hide=None, prepare=None):
    """Runs the demo called as case.py [SCALE] DEMO XCLOSE DATA [EXTRA...] (SCALE when SCALED;
    the demo gets the scale first, then ARGS, then 300 seconds to live), with DATA of the
    game's data: "fonts" its fonts, "gui" its gui folder, "link" the whole folder by link, a
    list of folders each by link; PREPARE(data folder, extra arguments) adds to it. Waits for the window TITLE and a line matching READY, and a
    frame of COLOURS colours or more. Yields the run (scale set, extra arguments in
    run.extra); closes the window at the end (unless the case has: a check of what the demo
    handled before it ended goes after run.close()) and checks the demo's closing line."""
    count = 4 if scaled else 3
    given = e2elib.arguments(count)
    scale = int(given[0]) if scaled else 1
    program, xclose, source, extra = given[-4:]
    with e2elib.Run(label + (" x%d" % scale if scaled else ""), hide=hide) as run:
        run.xclose, run.scale, run.extra = xclose, scale, extra
        folder = run.path("data")
        if data == "link":
            os.symlink(source, folder)
        elif data == "fonts":
            os.makedirs(os.path.join(folder, "gui"))
            if os.path.isdir(os.path.join(source, "gui/fonts")):
                shutil.copytree(os.path.join(source, "gui/fonts"), os.path.join(folder, "gui/fonts"))
        elif data == "gui":
            os.makedirs(folder)
            if os.path.isdir(os.path.join(source, "gui")):
                shutil.copytree(os.path.join(source, "gui"), os.path.join(folder, "gui"))
        else:
            os.makedirs(folder)
            for part in data:
                os.symlink(os.path.join(source, part), os.path.join(folder, part))
        if prepare:
            prepare(folder, extra)
        run.start(program, *([str(scale)] if scaled else []), *args, "300")
        run.wait_window(title, ready)
        run.focus()
        wait_frame(run, colours)
        yield run
        if run.process is not None:
            run.close()
        if not run.lines(r"^\(demo\) closed"):
            run.fail("no closing line")


def wait_frame(run, colours=2):
    """Waits until the window shows a drawn frame: COLOURS colours or more."""
    return run.wait_shot("a frame of %d colours or more" % colours,
                         lambda shot: len(shot.colours()) >= colours or shot.describe(), "frame")


def rect(run, line):
    """The rectangle (x, y, w, h) of the newest line starting with LINE (a literal text),
    its last four fields."""
    found = run.last_line(r"^" + re.escape(line) + r" ")
    if not found:
        run.fail("no line [%s]" % line)
    return tuple(int(v) for v in found.split()[-4:])


def centre(r):
    return r[0] + r[2] // 2, r[1] + r[3] // 2


def shooter(run, variable, prefix):
    """A screenshot taker for a case whose screenshots are kept, numbered, in the folder the
    environment VARIABLE names when it is set (to look at by eye)."""
    taken = [0]

    def shot(name="shot"):
        picture = run.grab(name)
        taken[0] += 1
        folder = os.environ.get(variable)
        if folder:
            os.makedirs(folder, exist_ok=True)
            shutil.copy(run.path(name + ".xwd"), os.path.join(folder, "%s_x%d_%d.xwd" % (prefix, run.scale, taken[0])))
        return picture
    return shot

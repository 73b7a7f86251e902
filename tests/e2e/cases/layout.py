"""The layout demo at a UI scale: the window of layout_demo.gui shows (240 x 170 times the
scale, centred in the 320-wide screen, its list filled, in several colours), a click on its
plain button reaches the game, a click on its close button closes it through the file's close
binding, and then the screen is empty again.
    layout.py SCALE DEMO XCLOSE DATA LAYOUT"""
import os
import shutil

from demo import demo, rect, centre



def place(data, extra):
    os.makedirs(os.path.join(data, "interfaces"))
    shutil.copy(extra[0], os.path.join(data, "interfaces", "layout_demo.gui"))


with demo("layout", "Derorariv layout", r"^\(demo\) demoCloseBtn", data="gui", prepare=place) as run:
    s = run.scale
    if not run.lines(r"^\(demo\) list rows 8$"):
        run.fail("the list was not filled")
    wx, wy, ww, wh = rect(run, "(demo) layoutDemoWnd")
    if (ww, wh) != (240 * s, 170 * s):
        run.fail("the window is %dx%d" % (ww, wh))
    if wx != (320 * s - 240 * s) // 2:
        run.fail("the window is not centred: x %d" % wx)

    def foreground(shot):
        """The pixels of the screenshot that are not the background colour."""
        if (shot.width, shot.height) != (320 * s, 240 * s):
            run.fail("screen is %dx%d" % (shot.width, shot.height))
        return shot.ink()
    # The window covers about half the screen: its frame, texts, list and buttons draw in
    # several palette colours.
    shot = run.wait_shot("the window does not show", lambda shot: foreground(shot) > 240 * 170 * s * s // 3 or
                         "%d pixels of the window show" % foreground(shot), "shot")
    if len(shot.colours()) < 3:
        run.fail("the window shows in %d colours" % len(shot.colours()))

    run.click_for(*centre(rect(run, "(demo) demoOtherBtn")), r"^\(demo\) button clicked demoOtherBtn",
                  "the plain button's click did not arrive")
    if run.lines(r"^\(demo\) window closed"):
        run.fail("the plain button closed the window")
    run.click_for(*centre(rect(run, "(demo) demoCloseBtn")), r"^\(demo\) window closed layoutDemoWnd",
                  "the close binding did not close the window")
    run.wait_shot("the closed window still shows", lambda shot: foreground(shot) < 10 or
                  "%d pixels show" % foreground(shot), "closed")

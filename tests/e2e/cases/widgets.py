"""The widget demo at a UI scale: a click on its text button sends one click event, a click
beside it on empty window space sends none; the window is 200 x 150 times the scale, in the
palette's background with texts and borders in colour 0.
    widgets.py SCALE DEMO XCLOSE DATA"""
from demo import demo, rect, centre, DARK, LIGHT
from e2elib import colour

with demo("widgets", "Derorariv widgets", r"^\(demo\) button") as run:
    s = run.scale
    bx, by, bw, bh = rect(run, "(demo) button")
    run.click_for(*centre((bx, by, bw, bh)), r"^\(demo\) event 1 ", "the button click sent no event")
    if not run.lines(r"^\(demo\) event 1 from widget "):
        run.fail("the button click sent no event from the widget")
    # Beside the button, on empty window space.
    run.click(bx + bw + 2 * s, by + bh // 2)
    shot = run.grab("shot")
    if (shot.width, shot.height) != (200 * s, 150 * s):
        run.fail("window is %dx%d" % (shot.width, shot.height))
    colours = shot.colours()
    if len(colours) < 4:
        run.fail("only %d colours on screen" % len(colours))
    if colour(DARK) not in colours:
        run.fail("no palette background")
    if colour(LIGHT) not in colours:
        run.fail("no text or border in palette colour 0")
    # The demo has handled every click before it ends: one event in all.
    run.close()
    if run.lines(r"^\(demo\) event") != 1:
        run.fail("a click sent more than one event, or one on empty space did")

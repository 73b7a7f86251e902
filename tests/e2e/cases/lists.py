"""The list demo at a UI scale, driven through xdotool: a double click on a list row, a click on
a table row, the check box, typing into the text field, and a menu opened from its title with
an entry chosen. Checks the events that reached the script handler through the GUI.
    lists.py SCALE DEMO XCLOSE DATA"""
import os

import e2elib

scale, demo, xclose, data, _ = e2elib.arguments(4)
s = int(scale)
with e2elib.Run("lists x%d" % s, hide=r"^\(SpriteManager\)") as run:
    run.xclose = xclose
    os.symlink(data, run.path("data"))
    run.start(demo, scale, "300")
    run.wait_window("Derorariv lists", r"^\(demo\) title")

    def place(name):
        return [int(v) for v in run.last_line(r"^\(demo\) %s " % name).split()[2:] if v.lstrip("-").isdigit()]
    lx, ly, lw, lh, rowh = place("list")
    tx, ty, tw, th = place("table")
    cx, cy, cw, ch = place("check")
    fx, fy, fw, fh = place("field")
    mx, my, mw, mh = place("title")
    run.focus()
    run.wait_shot("a drawn frame", lambda shot: len(shot.colours()) >= 2 or "one colour", "frame")

    def events():
        return [line[len("(demo) "):] for line in run.output().splitlines() if line.startswith("(demo) event")]

    def new_events(before, count, what):
        """Waits for COUNT events after the first BEFORE and returns them."""
        run.wait(what, lambda: len(events()) >= before + count,
                 seen=lambda: "events %s" % events()[before:])
        return events()[before:]

    # A double click on the list's second row: pressed, selected, pressed, double-clicked. The
    # two clicks follow each other at once, so that a slow game reads them in one frame too.
    n = len(events())
    run.move(lx + 10, ly + rowh + rowh // 2)
    run.xdotool("click", "--repeat", 2, "--delay", 10, 1)
    got = new_events(n, 4, "four events from a double click on the list")
    list_id = got[-1].split()[4]
    want = ["event %d from widget %s param 1" % (t, list_id) for t in (3, 4, 3, 5)]
    if got != want:
        run.fail("expected events %s, got %s" % (want, got))

    # A row of the table's second column: the press, then the table's activation.
    n = len(events())
    run.click(tx + 10, ty + 2 * rowh + rowh // 2)
    got = new_events(n, 2, "the table row's press and activation")
    if not (got[-1].startswith("event 17 from widget ") and got[-1].endswith(" param 2")):
        run.fail("table release sent [%s]" % got[-1])
    if (got[0].split()[1], got[0].split()[-1]) != ("3", "2"):
        run.fail("no row press before the activation: %s" % got)

    # The check box, clicked on its label: toggled once.
    n = len(events())
    run.click(cx + cw - 2, cy + ch // 2)
    got = new_events(n, 1, "the check box's event")
    if [(e.split()[1], e.split()[-1]) for e in got] != [("8", "-1")]:
        run.fail("the check box did not toggle once: %s" % got)

    # Typing into the field: the typed keys are hidden from whoever comes after it.
    run.click(fx + 5, fy + fh // 2)
    run.type("ab1", 80)
    run.wait_line(r"^\(demo\) text \[ab1\]$", "typed text did not arrive")
    run.key("BackSpace")
    run.wait_line(r"^\(demo\) text \[ab\]$", "BackSpace did not remove the last character")
    run.wait_line(r"^\(demo\) key 59 after the widgets", "BackSpace did not reach the receivers unchanged")
    if not run.lines(r"^\(demo\) key 101 after the widgets"):
        run.fail("a typed key reached the receivers after the field")

    # The menu: its title opens it (the GUI opens it itself: the click goes no further), an
    # entry is chosen, a release outside dismisses it.
    n = len(events())
    menu = (mx + 6 * s - 4, my + 14 * s, 40 * s, 2 * rowh)
    before = run.grab("no_menu")
    run.click(mx + mw // 2, my + mh // 2)
    run.wait_change("the menu under its title did not open", before, "menu", menu, least=20 * s * s)
    if len(events()) != n:
        run.fail("the menu title's click reached the script: %s" % events()[n:])
    run.click(mx + 6 * s, my + 14 * s + s + rowh + rowh // 2)
    got = new_events(n, 2, "choosing an entry")
    if [(e.split()[1], e.split()[-1]) for e in got] != [("3", "1"), ("6", "1")]:
        run.fail("choosing an entry sent %s" % got)
    n = len(events())
    run.click(lx + lw // 2, ly + lh + 20 * s)
    got = new_events(n, 1, "a release outside the menu")
    if got[0].split()[1] != "9":
        run.fail("a release outside did not dismiss the menu: %s" % got)

    run.close()
    if not run.lines(r"^\(demo\) closed"):
        run.fail("no closing line")

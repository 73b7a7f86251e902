"""Waiting on a window's picture, for the screenshot tools that take their own screenshots:
one program start serves a whole wait."""
import os
import sys
import time

import xgrab

# Seconds a wait lasts before it fails: generous, for a slow or busy machine. A wait that
# passes ends as soon as its condition holds.
LIMIT = float(os.environ.get("E2E_WAIT", "240"))


def grab(window):
    """The window's screenshot, as the bytes of an xwd file."""
    return xgrab.grab(window)


def settle(window, out, still):
    """Screenshots every 0.2 s until still(previous, current) holds for two in a row; the last
    goes to OUT. Exits with status 1 when the picture never rests."""
    end = time.monotonic() + LIMIT
    previous = grab(window)
    while time.monotonic() < end:
        time.sleep(0.2)
        current = grab(window)
        if still(previous, current):
            open(out, "wb").write(current)
            sys.exit(0)
        previous = current
    # The last screenshot is kept, to be looked at.
    open(out, "wb").write(previous)
    sys.stderr.write("the picture did not rest within %g s\n" % LIMIT)
    sys.exit(1)


def until(window, done, keep=None):
    """Screenshots every 0.05 s until done(current) holds and returns that screenshot. Exits
    with status 1 when it never does, the last screenshot kept in KEEP when given."""
    end = time.monotonic() + LIMIT
    current = None
    while time.monotonic() < end:
        current = grab(window)
        if done(current):
            return current
        time.sleep(0.05)
    if keep and current is not None:
        open(keep, "wb").write(current)
    sys.stderr.write("the awaited picture did not show within %g s\n" % LIMIT)
    sys.exit(1)

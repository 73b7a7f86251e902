"""Waiting on a window's picture, for the screenshot tools that take their own screenshots:
one program start serves a whole wait."""
import subprocess
import sys
import time

LIMIT = 20.0  # seconds a wait lasts


def grab(window):
    """The window's screenshot, as the bytes of an xwd file."""
    return subprocess.run(["xwd", "-silent", "-id", window], check=True, capture_output=True).stdout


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
    sys.exit(1)


def until(window, done):
    """Screenshots every 0.05 s until done(current) holds and returns that screenshot. Exits
    with status 1 when it never does."""
    end = time.monotonic() + LIMIT
    while time.monotonic() < end:
        current = grab(window)
        if done(current):
            return current
        time.sleep(0.05)
    sys.exit(1)

"""The game started without its icon and its loading picture: it shows all the same, with one
line for each.
    game_missing_images.py GAME XCLOSE DATA"""
import os

from startup import Startup, expect_once


def remove(data):
    for name in ("appicon.png", "loading.png"):
        os.remove(data + "/gui/" + name)


with Startup("missing_images", remove, images=False) as (run, size):
    expect_once(run, r"appicon\.png", "the missing icon")
    expect_once(run, r"loading\.png", "the missing loading picture")

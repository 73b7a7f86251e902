"""Keypad steps on the fixture island: keypad 2 walks the selected member one tile down and
keypad 8 back up, each step seen on the map. The view stays ("viewfollow" off).
    island_keypad.py SCALE GAME XCLOSE DATA SAVE"""
import sys

import e2elib
from island import Island

scale = int(sys.argv.pop(1))
with e2elib.Run("island keypad %d" % scale, hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, e2elib.arguments(4), scale=scale, follow="no")
    mx, my, tile = isl.mx, isl.my, isl.tile
    # A member's sprite covers about a quarter of its tile.
    least = 50 * scale * scale
    isl.load()
    before = isl.wait_map(green=10)
    run.park()
    # Keypad 2: one tile down. The member leaves its tile and stands on the one below.
    run.key("KP_2")
    run.wait_change("keypad 2 did not move the member off its tile", before, "down_left", isl.member_rect(mx, my), least=least)
    run.wait_change("keypad 2 did not bring the member onto the tile below", before, "down",
                    isl.member_rect(mx, my + tile), least=least)
    below = run.wait_rest("the member did not come to rest below", "down_rest",
                          (mx - tile // 2, my + tile // 2, tile, tile // 2))
    # Keypad 8: back up onto the tile it came from.
    run.key("KP_8")
    run.wait_change("keypad 8 did not bring the member back up", below, "up", isl.member_rect(mx, my), least=least)
    run.close()

"""The fixture island's save opened from the title screen's "Load game": the local map with the
HUD's side panel and the sea in the view.
    island_load.py GAME XCLOSE DATA SAVE"""
import e2elib
from island import Island

with e2elib.Run("island load", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, e2elib.arguments(4))
    isl.load()
    isl.wait_map()
    run.close()

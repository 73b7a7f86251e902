"""The island's second save, the first member in the cave beneath the clearing: the cave level is
drawn in the caves' palette, the floor lit in the diamond around the member and dimmed on its
rim, the rock around it dark.
    island_cave.py GAME XCLOSE DATA SAVE"""
import e2elib
from island import Island, CAVE_LIGHT, CAVE_FLOOR, CAVE_DARK

with e2elib.Run("island cave", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, e2elib.arguments(4))
    s, h, mx = isl.s, isl.h, isl.mx
    isl.load(light=CAVE_LIGHT)
    # The cave floor east of the member, in its light, once the sectors are in.
    shot = run.wait_share("the cave floor east of the member never showed", "east", CAVE_FLOOR, isl.tile_rect(1, 0),
                          least=75)
    # The member lights the diamond of radius 2 around its tile: the floor one step away is
    # lit, the floor two steps away (the diamond's rim) dimmed. The second member, on the
    # surface above, lights the floor beneath it as well, east of the first; the light of the
    # one in the cave comes first, so the rim keeps its dimmed look.
    for at in ((1, 0), (0, 1)):
        if shot.share(CAVE_FLOOR, isl.tile_rect(*at)) < 75:
            run.fail("the floor beside the member is not lit %s: %s" % (at, shot.describe(isl.tile_rect(*at))))
    for at in ((1, 1), (0, 2)):
        rect = isl.tile_rect(*at)
        floor = shot.share(CAVE_FLOOR, rect)
        if not (25 <= floor <= 60 and shot.share(CAVE_DARK, rect) >= 35):
            run.fail("the rim of the lit diamond is not dimmed %s: %s" % (at, shot.describe(rect)))
    # West of the cave's floor, out of every light: dark rock only.
    rock = (0, 16 * s, mx - 7 * isl.tile // 2, h - 40 * s)
    if shot.share(CAVE_DARK, rock) < 90:
        run.fail("the rock around the cave is not dark: %s" % shot.describe(rock))
    run.close()

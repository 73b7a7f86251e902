"""Key M on the fixture island: the world map of the island in its own palette (its paper and
the island read from the sector images), moved by holding D and by a drag, zoomed out with key
3, and Escape back to the local map with its sea.
    island_worldmap.py GAME XCLOSE DATA SAVE"""
import e2elib
from island import Island, BLUE

# The world map's palette: its paper (colour 0), the lowland's and the edges' greys.
PAPER, LOWLAND, SHADE = "234,224,200", "172,169,152", "158,155,136"
with e2elib.Run("island worldmap", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, e2elib.arguments(4))
    s, w, h = isl.s, isl.w, isl.h
    isl.load()
    isl.wait_map()
    sectors = run.lines(r"^Sector \(")
    # M opens the map, which switches to its own palette at once; a press the game did not
    # take (a busy machine) is pressed again, long after any opening would have shown.
    isl.key_until("m", r"^Changing to pal \d+$", "M did not open the world map", every=20.0)
    run.wait_more(r"^Sector \(", sectors, "the world map read no sector images")
    chart = (0, 40 * s, w, h - 80 * s)
    wmap = run.wait_share("no world map", "wmap", PAPER, chart, least=20)
    if not wmap.count(LOWLAND, chart) and not wmap.count(SHADE, chart):
        run.fail("no land on the world map: %s" % wmap.describe(chart))
    # D held scrolls the map east: held until the map is seen to move.
    run.hold("d", "holding D did not scroll the world map", lambda: run.grab("scrolled").differs(wmap, chart) > 200)
    # A drag to the left moves it further; the pointer comes back to where it rested, so only
    # the map differs between the screenshots.
    px, py = w - 40, h // 2
    run.move(px, py)
    before_drag = run.grab("before_drag")
    run.xdotool("mousedown", 1)
    run.move(px - 200, py)
    # Released once the map is seen to follow (far more than the pointer's own picture moved).
    run.wait_change("a drag did not move the world map", before_drag, "dragging", chart, least=2000)
    run.xdotool("mouseup", 1)
    run.move(px, py)
    dragged = run.wait_rest("the world map did not come to rest after the drag", "dragged", chart)
    # Key 3: a cell stands for 4 x 4 tiles, the island shrinks.
    run.key("3")
    run.wait_change("key 3 did not change the world map", dragged, "zoomed", chart)
    # Escape: back to the local map, its palette and its sea.
    run.key("Escape")
    run.wait_share("Escape did not return to the local map", "back", BLUE, isl.map_rect, least=5)
    run.close()

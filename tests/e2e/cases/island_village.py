"""The village on the island's west side is out of the members' sight at first; a walk toward it
brings it into sight, and its discovery is announced once, also when the member walks away and
back. A member has three moves a turn, so the turn is ended after each walk. While the
discovery's banner shows, the menu bar's Party menu opened over it shows its names whole: where
its rows reach the banner (at scale 2), the banner stands under them and they read the same once
it has gone.
    island_village.py SCALE GAME XCLOSE DATA SAVE"""
import re

import e2elib
from island import Island, HIDE

FOUND = r"^Discovered a village at tile \(121, 128\)$"
# A banner's picture has gone.
GONE = r"^Gone image -1$"
scale, *rest = e2elib.arguments(5)
with e2elib.Run("island village scale %s" % scale, hide=HIDE) as run:
    # At scale 1 the window the players report, 1024 x 768.
    isl = Island(run, rest, scale=int(scale), size=(1280, 720) if scale == "2" else (1024, 768))
    s, mx, my, tile = isl.s, isl.mx, isl.my, isl.tile
    isl.load()
    isl.wait_map(green=10)
    # The lower half of the member's tile in the view's middle, below the marker that bobs over
    # the selected member: still once the member stands.
    feet = (mx - tile // 2, my - tile // 2, tile, tile // 2)

    def walk_to(x, y):
        """Walks the selected member to the tile centred at (X, Y), over as many turns as the
        walk needs (two at most here). The view follows the member, so it ends in the middle of
        the view again: the picture there changes while the view scrolls, then holds still."""
        run.park()
        before = run.grab("before_walk")
        run.click_for(x, y, r"Path consists of", "no path toward (%d, %d)" % (x, y))
        run.park()
        run.wait_change("the member did not set off toward (%d, %d)" % (x, y), before, "walked",
                        isl.member_rect(mx, my))
        run.wait_rest("the member did not stop walking toward (%d, %d)" % (x, y), "walked", feet)
        # Out of moves halfway, the member walks on in the next turn.
        isl.end_turn()
        run.wait_rest("the member did not stop walking toward (%d, %d)" % (x, y), "walked", feet)

    def party_menu_over_banner(since, gone):
        """The discovery's banner, told after SINCE (when GONE banners had gone): the Party menu
        opened from the bar while it shows stands over it, and its rows read the same once the
        game tells the banner gone."""
        banner_text = re.escape(run.string("new_village_discovered"))
        words = run.wait_place("the discovery's banner is not told", kind="text", text=banner_text, owner=0,
                               since=since)
        opened = run.mark()
        # The menu's rows stand in no window and no list of a name of its own (the side panel's
        # actions are told in their list's).
        run.click_place_until("the menu bar's Party opened no menu", lambda: run.places(
            kind="row", owner=0, since=opened), kind="button", text="Party", owner=0)
        run.park()
        rows = [p[3] for p in run.places(kind="row", owner=0, since=opened)]
        banner = [p[3] for p in run.places(kind="image", owner=0, since=since)][-1]
        covered = [r for r in rows if not e2elib.apart(r, banner)]
        with_banner = run.grab("party_over_banner")
        # Where the rows reach the banner (at scale 2), they read the same once the game tells
        # it gone.
        if covered:
            run.wait_more(GONE, gone, "the banner did not go")
            without = run.grab("party_without_banner")
            for row in covered:
                # Only where the row stands over the banner: the pointer, parked as the menu
                # opened, may still be drawn over the row's other end in the first look.
                left, top = max(row[0], banner[0]), max(row[1], banner[1])
                right = min(row[0] + row[2], banner[0] + banner[2])
                bottom = min(row[1] + row[3], banner[1] + banner[3])
                if without.differs(with_banner, (left, top, right - left, bottom - top)):
                    run.fail("the Party menu's row at %s read otherwise over the banner at %s (words at %s)" % (
                        row, banner, words))
        # A release outside the menu (on the bar's empty right) closes it.
        run.click(isl.view_w * 3 // 4, 3 * isl.s)
        run.park()

    # The village at tile (121, 128), five tiles west and one south of the selected member.
    if run.lines(FOUND):
        run.fail("the village was announced before anyone came near it")
    # Next to it: tile (122, 128), four steps away; the walk goes around the tree at (122, 127).
    found, gone = run.mark(), run.lines(GONE)
    walk_to(mx - 4 * tile, my + tile)
    run.wait_line(FOUND, "the village did not come into sight on the walk")
    party_menu_over_banner(found, gone)
    # Two tiles east and back beside it: it stays announced once. Each walk starts from the
    # middle of the view, where the member stands.
    walk_to(mx + 2 * tile, my)
    walk_to(mx - 2 * tile, my)
    if run.lines(FOUND) != 1:
        run.fail("the village was announced more than once")
    if run.lines(r"^Discovered a ") != 1:
        run.fail("another sight was announced")
    run.close()

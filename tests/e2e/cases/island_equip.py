"""The pack save (a great sword, two-handed, in the selected member's left hand): I opens the
inventory window; the sword dragged from the left-hand slot onto the right-hand slot moves
there, its greyed copy now on the left; the sword's popup in the right hand offers Unequip,
which empties both hands (the fists show in each).
    island_equip.py SCALE GAME XCLOSE DATA SAVE"""
import e2elib
from island import Island, CREAM

scale, *rest = e2elib.arguments(5)
s = int(scale)
with e2elib.Run("island equip" if s == 2 else "island equip_scale1", hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, rest, scale=s)
    isl.load()
    isl.wait_map(green=10)

    # The inventory window (232 x 186 unscaled), centred in the view's middle third; the hands'
    # buttons at (164, 60) and (200, 60).
    iw, ih = 232 * s, 186 * s
    ix, iy = isl.centred(iw, ih)
    run.key("i")
    shot = run.wait_share("I opened no inventory window", "inv", CREAM, (ix, iy, iw, ih), least=40)
    left = (ix + 164 * s, iy + 60 * s, 16 * s, 16 * s)
    right = (ix + 200 * s, iy + 60 * s, 16 * s, 16 * s)
    sword, copy = shot.colours(left), shot.colours(right)
    if sword == copy:
        run.fail("the right hand shows no greyed copy of the sword")

    # The sword dragged from the left hand onto the right: the pointer first moves a few
    # pixels over the icon until the icon follows, then on to the right hand.
    lx, ly = left[0] + 8 * s, left[1] + 8 * s
    rx, ry = right[0] + 8 * s, right[1] + 8 * s
    isl.drag_over((lx, ly), (rx, ry), shot, left, right, "the sword's icon", "the right hand")
    before = run.lines(r"^EQUIP ITEM .* TO RIGHT SLOT$")
    run.xdotool("mouseup", 1)
    run.wait_more(r"^EQUIP ITEM .* TO RIGHT SLOT$", before, "the drop on the right hand was not read")
    run.park()

    def swapped(now):
        return (now.colours(right) == sword and now.colours(left) == copy) or \
            "left %s, right %s" % (now.describe(left), now.describe(right))
    moved = run.wait_shot("the sword did not move into the right hand", swapped, "swapped")

    # Its popup: the header, Use, Unequip, Drop, an empty row and Dismiss, s * (13 - s) pixels
    # each from 14s + 6s below the button's top.
    row = s * (13 - s)
    run.click(rx, ry, 3)
    popup = (rx - 20 * s, right[1] + 14 * s, 40 * s, 6 * s + 3 * row)
    run.wait_change("a right click on the sword opened no popup", moved, "popup", popup)
    run.click(rx, right[1] + 14 * s + 6 * s + row * 2 + row // 2)
    run.park()

    def empty_hands(now):
        return (now.colours(left) == now.colours(right) and now.colours(right) != sword) or \
            "left %s, right %s" % (now.describe(left), now.describe(right))
    run.wait_shot("Unequip did not empty both hands", empty_hands, "unequipped")
    run.close()

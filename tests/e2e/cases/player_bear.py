"""The bear save: the live bear's title row opens its inspection window, whose take button only
answers with a message: nothing of a living animal can be taken. Escape closes the inspection
window, and an open menu of the menu bar.
    player_bear.py SCALE GAME XCLOSE DATA SAVE"""
from island import loaded_at_scale, CREAM

with loaded_at_scale("player bear", follow="no") as (run, isl):
    s = isl.s
    # The bear stands one tile west and one south of the member. Its menu: the header, "Walk
    # here", "Set up camp here", the animal's title row (entry 9), "Attack".
    bx, by = isl.mx - isl.tile, isl.my + isl.tile
    isl.open_menu(bx, by)
    isl.choose_row(isl.menu_rows - 2, 9)
    # The inspection window (208 x 68 unscaled) pinned by its bottom centre 16 units above the
    # bear's middle; its take button at (168, 36), 32 x 15.
    pw, ph = 208 * s, 68 * s
    px, py = bx - pw // 2, by - 16 * s - ph
    inspection = (px, py, pw, ph)
    run.wait_share("the bear's title row opened no inspection window", "inspect_wnd", CREAM, inspection, least=40)

    # The take button of a living animal is the disabled one: pressed, it only tells that the
    # animal must be killed first; no pick-up window opens.
    taken = run.mark()
    run.click_place("the inspection window has no take button", kind="button", ident="addInvBtn")
    isl.wait_info("the live bear's take button showed no message", taken)
    run.park()
    if run.places(kind="window", ident="rpickupWnd", since=taken):
        run.fail("the live bear's take button opened a pick-up window")
    isl.dismiss_info(taken)

    # Escape closes the inspection window.
    run.key("Escape")
    run.wait_share("Escape did not close the inspection window", "escaped", CREAM, inspection, below=40)

    # Escape closes an open menu of the menu bar: File, at the bar's left end, its rows written
    # in the light colour, which the map under it (sea, or the dark beyond the world) lacks.
    file_rect = (4 * s, 18 * s, 90 * s, 44 * s)
    run.click(12 * s, 6 * s)
    run.park()
    run.wait_count("File opened no menu", "file_menu", CREAM, file_rect, least=100 * s * s)
    run.key("Escape")
    run.wait_count("Escape did not close the File menu", "file_closed", CREAM, file_rect, below=20 * s * s)

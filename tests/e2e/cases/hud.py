"""The HUD demo at a UI scale over an empty map: the side column's panels and the bottom
buttons at the rectangles the layout gives them, drawn over the column's background, the
member in the player panel and the empty map beside them; then menus of the bar opened and
closed and the end-turn button pressed, with real clicks. With HUD_SHOTS set, the screenshots
are kept in that folder.
    hud.py SCALE DEMO XCLOSE DATA"""
from demo import demo, shooter, rect, centre, CLEAR

with demo("hud", "Derorariv HUD", r"^\(demo\) rect title19 ", data="link", hide=r"^\(SpriteManager\)") as run:
    s = run.scale
    W, H = (int(v) for v in run.last_line(r"^\(demo\) size ").split()[2:4])
    shot = shooter(run, "HUD_SHOTS", "hud")

    def part(name):
        return rect(run, "(demo) rect %s" % name)

    # Where the layout puts the parts for this window.
    gap = H - 16 * s - 297 * s - s
    for name, want in (("seasonHeader", (W - 96 * s, s, 95 * s, 28 * s)),
                       ("playerPanel", (W - 96 * s, 30 * s, 95 * s, 204 * s)),
                       ("inventoryPanel", (W - 96 * s, 235 * s, 95 * s, 48 * s)),
                       ("endTurnButton", (W - 96 * s, H - 16 * s, 77 * s, 15 * s)),
                       ("endExpeditionButton", (W - 18 * s, H - 16 * s, 17 * s, 15 * s)),
                       ("menuBar", (0, 0, W - 98 * s, 13 * s)),
                       ("gearPanel", (W - 96 * s, 284 * s, 95 * s, 13 * s)),
                       ("filler", (W - 96 * s, 298 * s, 95 * s, gap - s))):
        if part(name) != want:
            run.fail("%s is at %s, expected %s" % (name, part(name), want))

    picture = shot()
    if (picture.width, picture.height) != (W, H):
        run.fail("the window is not %dx%d" % (W, H))
    # No map shows in the side column; each panel and button is drawn with its pictures and
    # texts; the player panel shows the member in its upper half; the map area beside the column
    # is empty.
    if picture.share(CLEAR, (W - 97 * s, 0, 97 * s, H)):
        run.fail("the map shows through the side column")
    for name in ("seasonHeader", "playerPanel", "inventoryPanel", "gearPanel", "filler", "endTurnButton",
                 "endExpeditionButton", "menuBar"):
        if picture.share(CLEAR, part(name)):
            run.fail("%s is not drawn over its whole rectangle" % name)
        if len(picture.colours(part(name))) < 3:
            run.fail("%s shows fewer than three colours" % name)
    x, y, w, h = part("playerPanel")
    if len(picture.colours((x, y, w, h // 2))) < 4:
        run.fail("the player panel shows no member")
    empty = picture.share(CLEAR, (10, 20 * s, W - 97 * s - 30, H - 60 * s))
    if empty < 99:
        run.fail("the map area is not empty (%d%%)" % empty)

    # The File menu: its title opens it below the bar; the title again closes it.
    title = centre(part("title13"))
    run.click_for(*title, r"^\(demo\) menu 13 open ", "the File menu did not open")
    menu = tuple(int(v) for v in run.last_line(r"^\(demo\) menu 13 open ").split()[4:8])
    if menu[1] != 14 * s:
        run.fail("the File menu opened at y %d" % menu[1])
    # Until a frame has drawn it.
    run.wait_shot("the open File menu is not drawn with its entries",
                  lambda p: (p.share(CLEAR, menu) == 0 and len(p.colours(menu)) >= 3) or p.describe(menu), "file")
    run.click_for(*title, r"^\(demo\) menu 13 closed", "the File menu did not close from its title")
    if run.lines(r"^\(demo\) menu 13 closed") != 1:
        run.fail("the File menu closed more than once")
    # Below the pointer, which still rests on the title.
    below = (menu[0], menu[1] + 18 * s, menu[2], menu[3] - 20 * s)
    run.wait_share("the closed File menu is still drawn", "file_closed", CLEAR, below, least=99)

    # The Help menu opens, and a click on the map closes it; so does the party menu.
    for number, what in ((19, "the Help menu"), (20, "the party menu")):
        run.click_for(*centre(part("title%d" % number)), r"^\(demo\) menu %d open" % number, "%s did not open" % what)
        if run.lines(r"^\(demo\) menu %d open" % number) != 1:
            run.fail("%s opened more than once" % what)
        run.click_for(W // 3, H // 2, r"^\(demo\) menu %d closed" % number,
                      "a click on the map did not close %s" % what)

    # The end-turn button reaches the game.
    run.click_for(*centre(part("endTurnButton")), r"^\(demo\) clicked 99$",
                  "the end-turn click did not reach the game")
    if run.lines(r"^\(demo\) clicked 99$") != 1:
        run.fail("one end-turn click reached the game more than once")

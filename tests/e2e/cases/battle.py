"""The battle demo at a UI scale: the four windows and the two buttons stand where the screen's
size puts them, and a screenshot shows the background, the frame strips and the windows drawn.
C alone leaves the screen as it is; Ctrl+C returns to exploration and the windows are gone from
the next picture. With BATTLE_SHOTS set, the screenshots are kept there.
    battle.py SCALE DEMO XCLOSE DATA"""
import os

from demo import demo, shooter, rect, CLEAR

os.environ["ALSOFT_DRIVERS"] = "null"

with demo("battle", "Derorariv battle", r"^\(demo\) rect flee ", data="link", colours=3,
          hide=r"^\(SpriteManager\)") as run:
    s = run.scale
    W, H = (int(v) for v in run.last_line(r"^\(demo\) size ").split()[2:4])
    if run.lines(r"^\(demo\) no "):
        run.fail("a window or button is missing")
    shot = shooter(run, "BATTLE_SHOTS", "battle")

    parts = {name: rect(run, "(demo) rect %s" % name) for name in ("player", "actions", "opponent", "log",
                                                                     "flee", "endturn")}
    px, py, pw, ph = parts["player"]
    ax, ay, aw, ah = parts["actions"]
    ox, oy, ow, oh = parts["opponent"]
    lx, ly, lw, lh = parts["log"]
    # Where the screen's size puts the windows: b = (W - 800) / 2 and e = H - 600.
    b, e = (W - 800) // 2, H - 600
    for name, got, want in (("the party's window", (px, py), (20, 20)),
                            ("the actions window", (ax, ay), (b + 20, e + py + ph + 10)),
                            ("the opponents' window", (ox, oy), (W - 20 - ow, 20)),
                            ("the log window", (lx, ly), (W - 20 - lw - b, e + oy + oh + 10)),
                            ("Flee", parts["flee"], (ax, ay + ah + 6, pw, 38)),
                            ("End turn", parts["endturn"], (ax, ay + ah + 50, pw, 38))):
        if got != want:
            run.fail("%s is at %s, expected %s" % (name, got, want))

    picture = shot()
    if (picture.width, picture.height) != (W, H):
        run.fail("the window is not %dx%d" % (W, H))
    # Each window and button is drawn (several colours, no clear colour inside); the background
    # covers the middle of the screen; the strips run along the top and the left edge.
    spans = dict(parts, background=(W // 2 - 40, H // 2 - 40, 80, 80), top=(0, 0, W, 3 * s), left=(0, 0, 3 * s, H))
    for name, span in spans.items():
        share = picture.share(CLEAR, span)
        if name in ("background", "top", "left"):
            if share >= 50:
                run.fail("%s: %d%% of the clear colour" % (name, share))
        elif share:
            run.fail("%s shows the clear colour (%d%%)" % (name, share))
        if len(picture.colours(span)) < 2:
            run.fail("%s is one flat colour" % name)

    # C alone does nothing: once the frame after it has been drawn, the battle is still on.
    handled = run.lines(r"^\(demo\) key handled$")
    run.xdotool("key", "--window", run.window, "c")
    run.wait_more(r"^\(demo\) key handled$", handled, "C was not handled")
    if run.lines(r"^\(demo\) back to exploration"):
        run.fail("C alone left the battle")
    # Ctrl+C leaves: the windows go, the clear colour shows where they stood.
    run.xdotool("key", "--window", run.window, "ctrl+c")
    run.wait_line(r"^\(demo\) back to exploration", "Ctrl+C did not end the battle")
    picture = run.wait_share("the party's window still shows after Ctrl+C", "cleared", CLEAR, parts["player"],
                             least=100)
    for name, span in parts.items():
        if picture.share(CLEAR, span) != 100:
            run.fail("%s still shows after Ctrl+C (%d%% clear)" % (name, picture.share(CLEAR, span)))

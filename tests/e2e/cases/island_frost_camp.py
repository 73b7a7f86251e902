"""The frost camp save (winter; the selected member, who does not know firemaking, inside a
campsite with its fire out, wood and a tent in its storage): the action bar's "Camp details"
opens the campsite's view, whose bar offers to start the fire; "Start fire" opens the
start-fire window low on the screen with the sticks selected, its Cancel and Choose inside
its frame where the game reports them; Choose takes them and the
fire-lighting game opens over the view; Space twirls the drill until the tinder catches, the
game ends and the campsite's fire flickers in its view.
    island_frost_camp.py SCALE GAME XCLOSE DATA SAVE"""
import e2elib
from island import Island

# The winter palette's light colour.
WINTER_LIGHT = "206,207,203"

scale, *rest = e2elib.arguments(5)
s = int(scale)
with e2elib.Run("island frost camp scale %d" % s, hide=r"^\((SpriteManager|SoundManager)\)") as run:
    isl = Island(run, rest, scale=s)
    w, h, view_w = isl.w, isl.h, isl.view_w
    isl.load(light=WINTER_LIGHT)
    # The pointer rests over the side panel's portrait, clear of the action bar's rows.
    run.parking = (w - 40, 100)
    run.park()

    # The side panel's action bar: rows 9 units high from 124 units below the panel's top; a
    # row holding a label shows more than the panel's own colour.
    panel_x, panel_y = w - 96 * s, 30 * s

    def bar_row(k):
        return (panel_x + 4 * s, panel_y + (124 + 9 * k) * s, 89 * s, 9 * s)

    def bar_rows(count):
        def test(shot):
            filled = [len(shot.colours(bar_row(k))) >= 2 for k in range(count + 1)]
            return filled == [True] * count + [False] or "rows with a label: %s" % filled
        return test

    def click_bar_row(k):
        x, y, rw, rh = bar_row(k)
        run.click(x + rw // 3, y + rh // 2)
        run.park()

    # In a campsite whose view is closed: details, rest, leave.
    run.wait_shot("the campsite's member's bar does not hold its three rows", bar_rows(3), "bar_closed")
    click_bar_row(0)
    # The view open: rest, melt snow, build, start fire, cook, leave.
    run.wait_shot("Camp details did not open the campsite's view", bar_rows(6), "bar_view")

    # The start-fire window: 440 x 160 screen pixels at scales 1 and 2, centred over the view in
    # the screen's lower third.
    fw, fh = 440, 160
    fx = (view_w - fw) // 2 // 2 * 2
    fy = (h // 6 + 2 * (h // 3) - fh // 2) // 2 * 2
    window = (fx, fy, fw, fh)
    before = run.grab("before_fire")
    opened = run.lines(r"^Start fire: the option window opened$")
    since = run.mark()
    click_bar_row(3)
    run.wait_more(r"^Start fire: the option window opened$", opened, "Start fire opened no window")
    # What changed there is the window and its shadow (a frame row may match the view behind
    # it); its buttons stand inside it.
    around = (fx - 40 * s, fy - 40 * s, fw + 80 * s, fh + 80 * s)

    def placed(shot):
        box = before.box(shot, around, 100 * s)
        return (box is not None and abs(box[0] - fx) <= 2 * s and abs(box[1] - fy) <= 2 * s and
                fw - 2 * s <= box[2] <= fw + 4 * s and fh - 2 * s <= box[3] <= fh + 6 * s) or "what changed there: %s" % (box,)
    run.wait_shot("the start-fire window is not at %s" % (window,), placed, "fire_window")
    chosen = run.grab("fire_window_open")
    # The window and its two buttons where the game reports them: both buttons lie inside the
    # window's frame, side by side, and none hangs below it over the experience row.
    frame = run.wait_place("the start-fire window's place was not reported", kind="window",
                           text=r"(?i)how will you light the fire\?", since=since)
    if frame != window:
        run.fail("the start-fire window is reported at %s, not at %s" % (frame, window))
    buttons = {}
    for name, ident in (("Cancel", "clsFireWnd"), ("Choose", run.named_id("GuiId.START_FIRE_CHOOSE"))):
        bx, by, bw, bh = buttons[name] = run.wait_place("the %s button was not reported" % name, kind="button",
                                                        ident=ident, since=since)
        if bx < fx or by < fy or bx + bw > fx + fw or by + bh > fy + fh:
            run.fail("the %s button %s leaves the window's frame %s" % (name, buttons[name], frame))
    if buttons["Cancel"][0] + buttons["Cancel"][2] > buttons["Choose"][0]:
        run.fail("Cancel %s and Choose %s overlap" % (buttons["Cancel"], buttons["Choose"]))
    run.click_place("the Choose button was not reported", kind="button", ident=run.named_id("GuiId.START_FIRE_CHOOSE"),
                    since=since)
    run.park()
    run.wait_line(r"^Start fire: option sticks chosen$", "Choose did not choose the sticks")
    run.wait_line(r"^MinigameFire: started", "the fire-lighting game did not start")
    # The game's window (300 x 150 units) stands over the view's middle third, above where the
    # start-fire window was.
    gw, gh = 300 * s, 150 * s
    gx, gy = (view_w - gw) // 2 // 2 * 2, (h // 6 + h // 3 - gh // 2) // 2 * 2

    def game_shown(shot):
        box = chosen.box(shot, (gx - 20 * s, gy - 20 * s, gw + 40 * s, gh + 40 * s), 100 * s)
        return (box is not None and abs(box[0] - gx) <= 4 * s and abs(box[1] - gy) <= 4 * s and
                box[2] >= gw - 4 * s) or "what changed there: %s" % (box,)
    run.wait_shot("the fire-lighting game's window does not show", game_shown, "fire_game")

    # Space twirls the drill; a few at a time until the tinder catches (a slow game cools it
    # less, never more, between two twirls).
    def twirled():
        if run.lines(r"^MinigameFire: the fire is lit$"):
            return True
        if run.lines(r"^MinigameFire: the sticks wore through$"):
            run.fail("the sticks wore through before the tinder caught")
        run.key("space", "space", "space", "space")
        return False
    run.wait("the fire-lighting game did not light the fire", twirled, pause=0.3)

    # The campsite's view (600 x 350 units, its picture's corner snapped to the scale) shows
    # the fire: its flames' light pixels change from one screenshot to another.
    left0 = (w - 600 * s) // 2 - 97 * s // 2
    left = left0 - left0 % s
    top0 = (h - 350 * s) // 2 + 8 * s
    top = top0 - top0 % s
    fire_x, fire_y = left + 398 * s, top + 277 * s
    run.watch("the campsite's fire does not flicker (new light pixels of the flames)",
              [(WINTER_LIGHT, (fire_x - 16 * s, fire_y - 118 * s, 40 * s, 128 * s))],
              lambda rows: sum(r[0] >= 10 * s * s for r in rows[1:]) >= 3, moved=True, name="flicker")
    run.close()

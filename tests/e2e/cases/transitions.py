"""The transition demo's button clicked three times: a dissolve that stays covered (the whole
window in the cover colour), a dissolve-in (the scene again) and a dissolve out and in; the
script reports each covered and finished event with the id it passed.
    transitions.py DEMO XCLOSE DATA"""
from demo import demo, rect, centre, DARK, LIGHT

COVER, SCENE = DARK, LIGHT  # palette colours 3 and 0

with demo("transitions", "Derorariv transitions", r"^\(demo\) button", scaled=False) as run:
    button = centre(rect(run, "(demo) button"))
    before = run.grab("start").share(SCENE)
    if before < 50:
        run.fail("the scene is not shown at the start (%d%%)" % before)
    run.click_for(*button, r"^\(script\) covered 42$", "no covered event for 42")
    # Until the next frame has drawn the cover.
    run.wait_share("the screen is not covered after the covered event", "covered", COVER, (0, 0, 10000, 10000),
                   least=100)
    run.click_for(*button, r"^\(script\) finished 43$", "no finished event for 43")
    run.wait_shot("the screen is not uncovered after the finished event",
                  lambda shot: shot.share(SCENE) == before or "%d%% scene" % shot.share(SCENE), "uncovered")
    run.click_for(*button, r"^\(script\) finished 44$", "no finished event for 44")
    events = [line for line in run.output().splitlines() if line.startswith("(script) ")]
    if len(events) != 4:
        run.fail("other transition events than expected: %s" % events)
    if events[-2:] != ["(script) covered 44", "(script) finished 44"]:
        run.fail("covered and finished of id 44 not in order: %s" % events)

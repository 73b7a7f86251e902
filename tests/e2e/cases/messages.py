"""The message demo: its first question answered "yes" and its second "no" through clicks,
the script hears both answers once each, and the banner queued after them comes and goes.
    messages.py DEMO XCLOSE DATA"""
import os

from demo import demo, rect, centre

# The message box's sounds go nowhere.
os.environ["ALSOFT_DRIVERS"] = "null"

with demo("messages", "Derorariv messages", r"^\(demo\) no", scaled=False) as run:
    yes, no = centre(rect(run, "(demo) yes")), centre(rect(run, "(demo) no"))
    run.click_for(*yes, r"^\(script\) answer 1", "the yes was not heard")
    if not run.lines(r"^\(script\) answer 1: 2$"):
        run.fail("the yes did not reach the script")
    # The second question stands where the first stood.
    run.click_for(*no, r"^\(script\) answer 2", "the no was not heard")
    if not run.lines(r"^\(script\) answer 2: 1$"):
        run.fail("the no did not reach the script")
    if run.lines(r"^\(script\) answer") != 2:
        run.fail("an answer was heard twice")
    run.wait_line(r"^\(demo\) banner gone", "the banner did not leave")
    if not run.lines(r"^\(demo\) banner shown in slot 1"):
        run.fail("the banner was not shown")

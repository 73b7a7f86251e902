"""The GUI demo: a click from the X server through the GUI's routing reaches the script
handler, which closes the window; a second click on the same place reaches nothing.
    gui_click.py DEMO XCLOSE DATA"""
from demo import demo, rect, centre

with demo("gui", "Derorariv GUI", r"^\(demo\) button", scaled=False) as run:
    button = centre(rect(run, "(demo) button"))
    run.click_for(*button, r"^\(script\) window closed", "the click closed no window")
    if not run.lines(r"^\(script\) click on the button: true"):
        run.fail("the click did not reach the script")
    if not run.lines(r"^\(script\) window closed: true"):
        run.fail("the window was not closed")
    run.click(*button)
    # The demo has handled every click before it ends.
    run.close()
    if run.lines(r"^\(script\) click") != 1:
        run.fail("a closed window's button was clicked")

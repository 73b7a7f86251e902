"""Saves, lists and loads a game the way a player does, at a UI scale: in the save window
opened by the demo, a click on the "new" row and the save button open the new-save window, a
name is typed and confirmed; the load window (F9) lists the new save, a click chooses it and
the load button loads it behind the screen transition; the values played after saving give way
to the saved ones. A damaged save chosen first is refused with a message, and the game stays as
it was played.
    saves.py SCALE DEMO XCLOSE DATA"""
import os

from demo import demo, rect, centre

with demo("saves", "Derorariv saves", r"^\(demo\) opened saveWnd ", args=["flow"],
          data=["gui", "localization", "interfaces"], colours=1, hide=r"^\(SpriteManager\)") as run:
    s = run.scale

    def widget(name):
        return rect(run, "(demo) widget %s" % name)

    def click_widget(name):
        run.click(*centre(widget(name)))

    def row_of(list_name, save):
        """The row of SAVE in the newest listing of LIST_NAME."""
        found = run.last_line(r"^\(demo\) row %s \d+ %s$" % (list_name, save.replace(".", r"\.")))
        if not found:
            run.fail("%s does not list %s" % (list_name, save))
        return int(found.split()[3])

    def click_row(list_name, row, chosen):
        """Clicks row ROW of the list until the demo tells CHOSEN (clicks a few seconds apart:
        never a double click)."""
        x, y, _, _ = widget(list_name)
        height = int(run.last_line(r"^\(demo\) rowheight %s " % list_name).split()[3])
        run.click_for(x + 10 * s, y + s + row * height + height // 2, r"^\(demo\) chosen %s$" % chosen,
                      "a click on the %s row did not choose it" % chosen)

    run.wait_line(r"^\(demo\) row saveWndList 0 <New save>$", "the save list does not start with the new row")
    run.wait_line(r"^\(demo\) row saveWndList \d+ older\.sav$", "the save list lacks the older save")

    # The "new" row and the save button open the new-save window with the focus in its field.
    x, y, _, _ = widget("saveWndList")
    height = int(run.last_line(r"^\(demo\) rowheight saveWndList ").split()[3])
    run.click(x + 10 * s, y + s + height // 2)
    click_widget("saveWndSaveBtn")
    run.wait_line(r"^\(demo\) opened saveWndNew ", "the new-save window did not open")
    run.type("Cove_7")
    click_widget("newSaveConfirm")
    run.wait_line(r"^\(demo\) played on$", "the typed name was not saved")
    if run.lines(r"^Game saved!$") != 2:
        run.fail("the game was not saved twice")
    if not run.lines(r"^Save game with name: Cove_7$"):
        run.fail("the typed text did not arrive as typed")
    for window in ("saveWndNew", "saveWnd"):
        if not run.lines(r"^\(demo\) closed %s$" % window):
            run.fail("the window %s stayed" % window)
    archive = run.path("data/savegames/Cove_7.sav")
    if not os.path.exists(archive) or not os.path.getsize(archive):
        run.fail("no archive Cove_7.sav")

    # The load window lists it (files in name order) and preselects it; it shows on the screen:
    # its frame, rows and buttons in several colours.
    run.key("F9")
    run.wait_line(r"^\(demo\) opened loadWnd ", "the load window did not open")
    row, older, damaged = (row_of("loadWndList", name) for name in ("Cove_7.sav", "older.sav", "damaged.sav"))
    _, _, lw, lh = rect(run, "(demo) opened loadWnd")
    run.wait_shot("the load window does not show", lambda shot: shot.ink() > lw * lh // 3 or shot.describe(), "shot")

    # A damaged save (its game.sav cut short inside the party) is refused whole: a message, the
    # line naming the section, nothing restored, and the game as it was played.
    click_row("loadWndList", damaged, "damaged")
    click_widget("loadWndLoadBtn")
    run.wait_line(r"^Refusing save game damaged: its Party section is damaged$",
                  "the damaged save was not refused by its section")
    run.wait_line(r"^\(demo\) message Sorry, this save file cannot be read\.$", "no message about the damaged save")
    if run.lines(r"^Game restored!$"):
        run.fail("the damaged save was reported restored")
    values = run.lines(r"^\(demo\) values ")
    run.key("F10")
    run.wait_more(r"^\(demo\) values ", values, "no values line")
    if run.last_line(r"^\(demo\) values ") != "(demo) values marker 99 turn 40 year 1510":
        run.fail("the damaged save changed the game: %s" % run.last_line(r"^\(demo\) values "))
    click_widget("messageOkay")
    run.wait_line(r"^\(demo\) closed message$", "the message did not close")

    # The load window again, for the good saves (F9 again until it opens).

    def reopened():
        if run.lines(r"^\(demo\) opened loadWnd ") >= 2:
            return True
        run.key("F9")
        return False
    run.wait("the load window did not open again", reopened, pause=0.5)

    # Choose the other save, then the typed one, by clicks on their rows.
    click_row("loadWndList", older, "older")
    click_row("loadWndList", row, "Cove_7")
    click_widget("loadWndLoadBtn")
    run.wait_line(r"^\(demo\) loaded ", "the save was not loaded")
    if not run.lines(r"^\(demo\) closed loadWnd$"):
        run.fail("the load window stayed")
    if not run.lines(r"^Game restored!$"):
        run.fail("no restored line")
    if run.last_line(r"^\(demo\) loaded ") != "(demo) loaded marker 41 turn 17 year 1502":
        run.fail("loaded the wrong game: %s" % run.last_line(r"^\(demo\) loaded "))

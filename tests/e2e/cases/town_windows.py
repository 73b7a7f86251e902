"""The town's windows as a player opens them from the title screen, each found by the place the
game reports:
    docks:  "Load game" of town2_docks.sav (five members aboard the party's ship in town 2): the
            harbour button's menu, which Escape closes; again, and its docks button: the crew
            list shows the five names, the ship's name stands clear below the window's title bar.
            F5's save window, its "new" row and Save: the new-save
            window; Escape closes it, then the save window.
    skills: for each window size of the title's options up to 1280 x 768, chosen there:
            "Load game", the tavern's party window and its "Add skill": the add-skill window
            stands whole on the screen, and Escape closes it. Then File, "Return to main menu".
    town_windows.py CASE SCALE GAME XCLOSE DATA SAVE"""
import re
import subprocess
import time

import e2elib
import town

case, scale, game, xclose, data, save, _ = e2elib.arguments(6)
s = int(scale)
# At scale 1 a screen larger than the town picture; the scale-2 size the players report.
W, H = (1024, 768) if s == 1 else (1280, 720)
# The sizes the run's own X screen (1280 x 1024, e2elib) holds whole wherever the game puts its
# window; the unit tests place the window at every size the options offer.
X_SCREEN = (1280, 768)

DOCKS_WINDOW = e2elib.name_id("harbourWnd")


def game_windows():
    """The ids of the game's windows the X server holds now."""
    return subprocess.run(["xdotool", "search", "--name", "^Derorariv$"], capture_output=True, text=True).stdout.split()


def window_of_size(run, width, height):
    """The game's window found again (a new size opens a new window) once it has the size."""
    ids = game_windows()
    if not ids:
        return False
    info = subprocess.run(["xwininfo", "-id", ids[-1]], capture_output=True, text=True).stdout
    size = re.search(r"Width: (\d+)", info), re.search(r"Height: (\d+)", info)
    if not all(size) or (int(size[0].group(1)), int(size[1].group(1))) != (width, height):
        return False
    run.window = ids[-1]
    run.focus()
    return True


def check_docks_pictures(run, since):
    """The docks' ship pictures, told after SINCE, stand inside the window between its title bar
    and the crew's bar (the two title bars the game tells in it, top first)."""
    window = run.wait_place("no docks window", kind="window", ident=DOCKS_WINDOW, since=since)
    run.wait("the docks window tells fewer than two title bars", lambda: len(
        run.places(kind="titlebar", owner=DOCKS_WINDOW, since=since)) >= 2)
    bars = sorted({p[3] for p in run.places(kind="titlebar", owner=DOCKS_WINDOW, since=since)}, key=lambda r: r[1])
    title, crew = bars[0], bars[1]
    pictures = run.wait("the docks window tells no ship picture", lambda: [
        p[3] for p in run.places(kind="image", owner=DOCKS_WINDOW, since=since)])
    for picture in pictures:
        x, y, w, h = picture
        if not e2elib.inside(picture, window):
            run.fail("a ship picture at %s leaves the docks window at %s" % (picture, window))
        if y < title[1] + title[3] or y + h > crew[1]:
            run.fail("a ship picture at %s reaches over the title bar at %s or the crew's bar at %s" % (
                picture, title, crew))


def check_ship_name(run, since):
    """The ship's name in the docks window, told after SINCE, stands inside the window with a
    scale unit or more of room below the window's title bar (the topmost bar it tells)."""
    window = run.wait_place("no docks window", kind="window", ident=DOCKS_WINDOW, since=since)
    words = run.wait_place("the docks window tells no ship's name", kind="text", ident="docksShipName",
                           owner=DOCKS_WINDOW, since=since)
    title = min((p[3] for p in run.places(kind="titlebar", owner=DOCKS_WINDOW, since=since)), key=lambda r: r[1])
    if not e2elib.inside(words, window):
        run.fail("the ship's name at %s leaves the docks window at %s" % (words, window))
    if words[1] < title[1] + title[3] + s:
        run.fail("the ship's name at %s has no room below the title bar at %s" % (words, title))


def typed_name_clear_of_border(run, since):
    """A name typed into the new-save window's field, told after SINCE: its letters begin right
    of the field's border (drawn round the field's place) and stand inside the field."""
    field = run.click_place("the new-save window has no name field", kind="textfield", owner="saveWndNew",
                            since=since)
    typed = run.mark()
    run.type("Harbour")
    words = run.wait_place("the typed name is not told", kind="text", text=".*Harbour", owner="saveWndNew",
                           since=typed)
    if words[0] < field[0] + 2 * s or not e2elib.inside(words, field):
        run.fail("the typed name at %s touches the border of its field at %s" % (words, field))


def escape_closes(run, window, what):
    """Escape until the game says it closed WINDOW (an id)."""
    run.key_until("Escape", r"^Escape closes window %d$" % window, what)
    run.park()


with e2elib.Run("town windows %s x%d" % (case, s), hide=r"^\((SpriteManager|SoundManager)\)|^getRootWidget") as run:
    run.xclose = xclose
    run.copy_data(data, saves=[save])
    run.write_settings(W, H, s)
    run.parking = (W - 4, 4)
    run.start_title(game)

    def load_town(since):
        """The title's "Load game" (reported after SINCE), the save's row and Load."""
        run.load_from_title(save=save, since=since)

    def pinned_menu(button, inner, what):
        """Clicks the location BUTTON (its name: TAVERN, HARBOUR) until the menu it pins shows the
        button INNER (a name);
        returns that button's place line."""
        since = run.mark()
        state = {"next": 0.0}

        # A click the game drops (the camera still gliding, a screen still dissolving) is made
        # again some seconds later.
        def shown():
            found = run.places(kind="button", ident=inner, since=since)
            if found:
                return found[-1]
            if time.monotonic() >= state["next"]:
                x, y, w, h = town.location_button(run, button)
                run.click(x + w // 2, y + h // 2)
                run.park()
                state["next"] = time.monotonic() + 5
            return None
        return run.wait(what, shown)

    if case == "docks":
        load_town(0)
        run.grab("town")
        menu = pinned_menu("HARBOUR", "showDocksBtn", "the harbour button opened no menu")
        run.grab("harbour_menu")
        escape_closes(run, menu[2], "Escape did not close the harbour's menu")

        menu = pinned_menu("HARBOUR", "showDocksBtn", "the harbour button opened no menu the second time")
        since = run.mark()
        x, y, w, h = menu[3]
        run.click(x + w // 2, y + h // 2)
        run.park()

        def five():
            aboard = run.named_id("GuiId.DOCKS_ABOARD")
            rows = {p[1]: p[4] for p in run.places(kind="row", owner=aboard, since=since)}
            return (sorted(rows) == [0, 1, 2, 3, 4] and all(rows.values()) and rows) or None
        names = run.wait("the docks' crew list does not list five members", five)
        if len(set(names.values())) != 5:
            run.fail("the crew list repeats a name: %s" % names)
        run.grab("docks")
        check_docks_pictures(run, since)
        check_ship_name(run, since)
        done = run.wait_place("the docks window has no Done", kind="button", ident=run.named_id("GuiId.DOCKS_DONE"),
                              since=since)
        run.click(done[0] + done[2] // 2, done[1] + done[3] // 2)
        run.park()

        since = run.mark()
        run.key_until("F5", r"^Placed window %d " % e2elib.name_id("saveWnd"), "F5 opened no save window")
        run.park()
        run.click_place("the save window has no \"new\" row", kind="row", ident=0, owner="saveWndList", since=since)
        run.click_place("the save window has no Save", kind="button", ident="saveWndSaveBtn", since=since)
        run.park()
        run.wait_place("Save opened no new-save window", kind="window", ident="saveWndNew", since=since)
        typed_name_clear_of_border(run, since)
        run.grab("new_save")
        escape_closes(run, e2elib.name_id("saveWndNew"), "Escape did not close the new-save window")
        escape_closes(run, e2elib.name_id("saveWnd"), "Escape did not close the save window")
        run.grab("saved_nothing")
    else:
        # Each press below is made again, some seconds later, while the game has not answered it
        # (a frame starved of processor time, a window still being made anew); a failure names
        # the press the game never took.
        options_window = e2elib.name_id("optionsWnd")

        def open_options(since):
            """The title's "Options" (reported after SINCE) until the options list their sizes."""
            pressed = run.mark()
            run.click_place_until("the title's \"Options\" opened no options window",
                                  lambda: run.places(kind="row", owner="resList", since=pressed),
                                  kind="button", text="Options", since=since, every=5.0)
            return pressed

        def options_shown(since):
            """Whether the options window is the last told of it after SINCE as shown, not gone."""
            told = re.findall(r"^(Placed|Gone) window %d(?: |$)" % options_window, run.output()[since:], re.M)
            return bool(told) and told[-1] == "Placed"

        def close_options(since):
            """The options' close button (reported after SINCE, the press that opened them) until
            the options go, then the title menu told after they went. A new interface scale
            builds the title anew with the options closed: then nothing is pressed."""
            def press():
                x, y, w, h = run.wait_place("the options' close button: the place to press", kind="button",
                                            ident="closeOptions", since=since)
                run.click(x + w // 2, y + h // 2)
            run.press_until("the options' close button was not taken", press, lambda: not options_shown(since),
                            every=5.0)
            gone = run.output().rfind("Gone window %d" % options_window, since)
            run.wait_place("the title menu did not come back after the options closed", kind="button",
                           text="Load game", since=max(gone, since))
            return gone

        def press_place_until(what, done, **place):
            """The newest matching place pressed until DONE() is true; WHAT names the press."""
            run.click_place_until(what, done, every=5.0, **place)
            run.park()

        # The options' resolution list: every size the X screen holds, one after another.
        since = open_options(0)
        sizes = []
        for _, row, _, _, text in run.places(kind="row", owner="resList", since=since):
            m = re.fullmatch(r"(\d+) \* (\d+) \* (\d+)x", text)
            if m and int(m.group(1)) <= X_SCREEN[0] and int(m.group(2)) <= X_SCREEN[1]:
                sizes.append((row, int(m.group(1)), int(m.group(2)), int(m.group(3))))
        if len(sizes) < 3:
            run.fail("the options offer too few window sizes: %s" % sizes)
        title = close_options(since)
        for row, width, height, size_scale in sizes:
            since = open_options(title)
            # A chosen size opens a new window: the row is pressed again only while no new window
            # of that size has come.
            before = game_windows()
            run.click_place_until("the options' row %d gave no window of %dx%d" % (row, width, height),
                                  lambda: window_of_size(run, width, height) and run.window not in before,
                                  kind="row", ident=row, owner="resList", since=since, every=6.0)
            # The title menu stands again at the new size before it is used.
            closed = close_options(since)
            load_town(closed)
            menu = pinned_menu("TAVERN", "showPartyBtn", "the tavern button opened no menu at %dx%d" % (width, height))
            since = run.mark()
            x, y, w, h = menu[3]
            add_skill = run.named_id("GuiId.PARTY_ADD_SKILL")
            run.press_until("the tavern's party button opened no party window at %dx%d" % (width, height),
                            lambda: run.click(x + w // 2, y + h // 2),
                            lambda: run.places(kind="button", ident=add_skill, since=since), every=5.0)
            run.park()
            press_place_until("the party window's \"Add skill\" opened no window at %dx%d" % (width, height),
                              lambda: run.places(kind="window", ident="addSkillWnd", since=since),
                              kind="button", ident=add_skill, since=since)
            left, top, ww, wh = run.wait_place("\"Add skill\" opened no window at %dx%d" % (width, height),
                                               kind="window", ident="addSkillWnd", since=since)
            try:
                run.grab("skills_%dx%d" % (width, height))
            except e2elib.Failed:
                pass  # a window as large as the X screen may not be readable whole; the place decides
            if left < 0 or top < 0 or left + ww > width or top + wh > height:
                run.fail("at %dx%d x%d the add-skill window stands at %s, off the screen" % (
                    width, height, size_scale, (left, top, ww, wh)))
            escape_closes(run, e2elib.name_id("addSkillWnd"), "Escape did not close the add-skill window")
            # File, "Main menu": back to the title for the next size.
            since = title = run.mark()
            titles = run.lines(r"^Mainmenu init$")
            press_place_until("the town's File menu did not open",
                              lambda: run.places(kind="row", text="Return to main menu", since=since),
                              kind="button", text="File")
            press_place_until("File, \"Return to main menu\" did not go back to the title",
                              lambda: run.lines(r"^Mainmenu init$") > titles,
                              kind="row", text="Return to main menu", since=since)
    run.close()

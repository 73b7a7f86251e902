"""The harbour of a saved town game: "Load game", then the harbour button opens the
harbour menu (with the yard in town 1).
    docks:  (town2_docks.sav: the party aboard its ship with its cargo in town 2) the docks
            window: a member goes ashore and aboard again, and food moves from the hold to the
            town through the cargo window.
From town1_passage.sav (the party ashore in town 1 with gold, no vessel, one ship to town 2 this
season and bread kept in town):
    travel: the schedule window books the ship to town 2 and its travel button starts the trip:
            the deck scene ("Travelling from 1 to 2"), Escape, and the arrival in town 2.
    town_harbour.py CASE SCALE GAME XCLOSE DATA SAVE"""
import re

import e2elib
import town


case, scale, game, xclose, data, save, _ = e2elib.arguments(6)
s = int(scale)
W, H = 1280, 720
# The summer palette's darkest colour, which the screen transition covers the town with.
DARK = "44,40,36"

with e2elib.Run("town harbour %s x%d" % (case, s), hide=r"^\((SpriteManager|SoundManager)\)") as run:
    run.xclose = xclose
    run.copy_data(data, saves=[save])
    run.write_settings(W, H, s)
    run.parking = (W - 4, 4)

    run.start_title(game)
    run.load_from_title(what="the town save was not loaded")

    # The screen above the town's row of location buttons.
    harbour_button = town.location_button(run, "HARBOUR")
    screen = (0, 0, W, harbour_button[1] - 2 * s)
    # The load's screen transition dissolves the town in dark tiles; a slow machine can take two
    # shots in a row of one step of it. The town shows once the dark's share holds (within the
    # chimney smoke's flicker) over four shots in a row, then rests.
    dark = []

    def out_of_transition(shot):
        dark.append(shot.share(DARK, screen))
        return (len(dark) >= 4 and max(dark[-4:]) - min(dark[-4:]) <= 1) or "dark shares %s" % dark[-4:]
    run.wait_shot("the town screen did not come out of the transition", out_of_transition, "town_shown", pause=0.3)
    # The chimney smoke never rests: the transition's end is the game's own word.
    run.wait_line(r"^LOGIC TRANS END \(ID: 5\)$", "the load's screen transition did not end")

    # The harbour's menu, pinned over the harbour where the camera comes to rest.
    menu_since, _ = town.pinned_menu(run, "HARBOUR", "harbourMenu")

    if case == "docks":
        # The docks window, its lists and buttons where the game reports them, by the ids it
        # tells.
        ids = {name: run.named_id("GuiId.DOCKS_" + name)
               for name in ("ABOARD", "ASHORE", "CARGO", "SUPPLIES", "EMBARK", "DISEMBARK", "FROM_SHIP")}
        since = run.mark()
        run.click_place_until("the docks button opened no docks window", lambda: run.places(
            kind="window", ident="harbourWnd", since=since), kind="button", ident="showDocksBtn", since=menu_since)
        run.park()
        run.wait_place("no docks window", kind="window", ident="harbourWnd", since=since)
        run.grab("docks")

        def moved(what, source, button, target, clear):
            """The first row of the list SOURCE chosen and the button BUTTON pressed again until
            the game places that row's words in the list TARGET, which told no such row from the
            mark CLEAR on; returns those words and the mark after they were placed."""
            asked = run.mark()
            row = run.wait_place("%s: the list had no first row" % what, kind="row", ident=0, owner=ids[source],
                                 since=since)
            name = run.places(kind="row", ident=0, owner=ids[source], since=since)[-1][4]
            if run.places(kind="row", text=re.escape(name), owner=ids[target], since=clear):
                run.fail("%s: %s stood in both lists" % (what, name))

            def press():
                run.click(row[0] + row[2] // 2, row[1] + row[3] // 2)
                run.click_place("%s: no button" % what, kind="button", ident=ids[button], since=since)
                run.park()
            run.press_until(what, press, lambda: run.places(kind="row", text=re.escape(name), owner=ids[target],
                                                            since=asked), every=5.0)
            return name, run.mark()
        member, ashore = moved("a member went ashore", "ABOARD", "DISEMBARK", "ASHORE", since)
        if moved("the member went aboard", "ASHORE", "EMBARK", "ABOARD", ashore)[0] != member:
            run.fail("another member than %s went aboard" % member)
        # Food from the hold: its row and the button that opens the cargo window.
        food = run.wait_place("the hold listed nothing", kind="row", ident=0, owner=ids["CARGO"], since=since)
        # A goods row reads "<amount> x <name>": the name is looked for in the town's list.
        goods = r"\d+ x " + re.escape(run.places(kind="row", ident=0, owner=ids["CARGO"], since=since)[-1][4]
                                      .split(" x ", 1)[-1])
        if run.places(kind="row", text=goods, owner=ids["SUPPLIES"], since=since):
            run.fail("the town kept %s before any was moved" % goods)
        asked = run.mark()
        title = "(?i)" + re.escape(run.string("transfer_from_ship_title"))

        def open_cargo():
            run.click(food[0] + food[2] // 2, food[1] + food[3] // 2)
            run.click_place("the docks had no button from the ship", kind="button", ident=ids["FROM_SHIP"],
                            since=since)
            run.park()
        # The cargo window by its title, its Move button by its words (the game's string table).
        run.press_until("no cargo window", open_cargo, lambda: run.places(kind="window", text=title, since=asked),
                        every=5.0)
        cargo = run.places(kind="window", text=title, since=asked)[-1][1]
        run.grab("cargo")
        moving = run.mark()
        run.click_place_until("the cargo window's Move took no food to the town", lambda: run.places(
            kind="row", text=goods, owner=ids["SUPPLIES"], since=moving), kind="button",
            text=re.escape(run.string("transfer_button")), owner=cargo, since=asked, every=5.0)
        run.park()
        run.grab("moved")
    elif case == "travel":
        # The schedule: its window, then the travel button (the ship leaves this season).
        since = run.mark()
        run.click_place_for(r"^scheduleTable->getSelectedRow\(\) = 0$", "the schedule window did not open",
                            kind="button", ident="showScheduleBtn", since=menu_since)
        run.click_place_for(r"^Travelling from 1 to 2$", "the trip did not start", kind="button", ident="travelBtn",
                            since=since)
        run.park(drawn=False)  # the deck shows no pointer
        # The deck: the sea and the railing fill the middle of the screen.
        deck = (W // 2 - 100 * s, H // 2 - 100 * s, 200 * s, 200 * s)
        run.wait_shot("the deck scene was not drawn", lambda shot: len(shot.colours(deck)) >= 2 or shot.describe(deck),
                      "deck")
        # Escape ends the trip (unless its ten seconds are already over).
        run.key("Escape")
        run.wait_line(r"^Travel destinationID = 2$", "the trip did not arrive in town 2")

        def town_shown(shot):
            # The covering transition gone: no one colour fills the screen any more.
            counts = shot.colours(screen)
            top = counts.most_common(1)[0][1] * 100 // max(1, sum(counts.values()))
            return top < 80 or "%d%% of one colour" % top
        run.wait_shot("town 2 was not shown", town_shown, "town2")
    run.close()

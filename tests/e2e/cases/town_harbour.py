"""The harbour of a saved town game: "Load game", then the harbour button (137) opens the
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

    def centred(width, height):
        """Where a layout's window of the size stands: centred, in the screen's middle third
        (even coordinates)."""
        return ((W - width) // 2 // 2 * 2, (H // 6 + H // 3 - height // 2) // 2 * 2)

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
    _, menu = town.pinned_menu(run, "HARBOUR", "harbourMenu")
    mx, my = menu[0], menu[1]

    if case == "docks":
        # The docks window: centred, in the middle third, 10 pixels down.
        dw, dh = 267 * s, 229 * s
        dx, dy = (W - dw) // 2 // 2 * 2, (H // 6 + H // 3 - dh // 2) // 2 * 2 + 10
        before = run.grab()
        run.click(mx + (10 + 22) * s, my + (22 + 22) * s)
        run.park()
        run.wait_change("no docks window", before, "docks", (dx, dy, dw, dh), least=dw * dh // 3)
        column = dx + 118 * s + 6 + 11

        def moved(what, list_x, list_y, rows, button_dy, watch):
            """Selects the list's first row, clicks the button beside the list's middle and waits
            for the rectangle WATCH to change."""
            run.click(dx + (list_x + 20) * s, dy + (list_y + 5) * s)
            before = run.grab()
            run.click(column, dy + list_y * s + (rows * 10 + 2) * s // 2 + button_dy + 12)
            run.park()
            run.wait_change(what, before, what.replace(" ", "_"), watch, least=20)
        crew_right = (dx + 150 * s, dy + 60 * s, 110 * s, 52 * s)
        moved("a member went ashore", 8, 60, 5, 10, crew_right)
        moved("the member went aboard", 150, 60, 5, -30, crew_right)
        # Food from the hold: the cargo window, then its transfer button.
        run.click(dx + 28 * s, dy + (145 + 5) * s)
        since = run.mark()
        run.click(column, dy + 145 * s + 62 * s // 2 + 10 + 12)
        run.park()
        # The cargo window by its title, its Move button by its words (the game's string table).
        title = "(?i)" + re.escape(run.string("transfer_from_ship_title"))
        run.wait_place("no cargo window", kind="window", text=title, since=since)
        cargo = run.places(kind="window", text=title, since=since)[-1][1]
        run.grab("cargo")
        supplies = (dx + 150 * s, dy + 145 * s, 110 * s, 62 * s)
        before = run.grab()
        run.click_place("the cargo window's Move button was not reported", kind="button",
                        text=re.escape(run.string("transfer_button")), owner=cargo, since=since)
        run.park()
        run.wait_change("no food reached the town", before, "moved", supplies, least=20)
    elif case == "travel":
        # The schedule: its window, then the travel button (the ship leaves this season).
        run.click_for(mx + (63 + 22) * s, my + (22 + 22) * s, r"^scheduleTable->getSelectedRow\(\) = 0$",
                      "the schedule window did not open")
        sx, sy = centred(230 * s, 150 * s)
        run.click_for(sx + (120 + 49) * s, sy + (108 + 9) * s, r"^Travelling from 1 to 2$", "the trip did not start")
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

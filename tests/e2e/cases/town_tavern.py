"""The tavern and the store of town 2 from the title screen: "Load game" of the sea beside the
town, the land button calls at it; the tavern's menu opens the chat, where the innkeeper lets the
party wait out the season and vouches for it, and the conversation returns to the town; the
harbour master, asked about the ale, ungreys the harbour's schedule button; the
pass-season button, no longer greyed, passes the season (the palette changes) and deals new
hands; the hire window hires one (seasons pass until someone is for hire); the party window
makes a member (a name typed, Done) and sacks it again; the store button
glides the camera to the store, whose window opens with its table; its tabs show which one is
chosen; an axe is bought and sold.
    town_tavern.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import re
import sys

import e2elib
import titlescreen
from town import Town


with e2elib.Run("town tavern x%s" % sys.argv[1], hide=r"^\((SpriteManager|SoundManager)\)|^getRootWidget") as run:
    t = Town(run, e2elib.arguments(5))
    s = t.s
    t.start(["town_sea"])
    t.load(0, "title")
    # The sea panel's land button calls at the town beside the ship.
    run.click_place_for(r"^### CREATE TOWN UI ###$", "the land button did not call at the town", kind="button",
                        ident=run.named_id("GuiId.SEA_LAND"))
    run.park()
    t.close_notice()

    wait_window = t.wait_window

    # The chat: the innkeeper, first in town 2's tavern, lets the party wait out the season (the
    # pass-season button opens) and vouches for it; the harbour master, second, asked about the
    # town's ale, ungreys the harbour's schedule button, which then opens the schedule.
    t.tavern_people()
    # The harbour button glides the camera to the harbour and pins the harbour's menu there.
    since = t.schedule()
    run.click_place_until("the schedule's close button did not close it", lambda: run.gone("scheduleWnd", since),
                          kind="button", ident="closeScheduleWnd", since=since)
    run.park()

    # The season passes; new hands are dealt with it. Until someone is for hire, another passes.
    hired = False
    for attempt in range(12):
        t.pass_season()
        recruits = run.lines(r"^\taverageXP = ")
        x, y = t.menu_button("TAVERN", "tavernMenu", "availHireBtn")
        since = run.mark()
        run.press_until("the hire button opened no hire window", lambda: run.click(x, y),
                        lambda: run.places(kind="window", ident="hireWnd", since=since), every=5.0)
        run.park()
        hire = run.wait_place("the hire window was not placed", kind="window", ident="hireWnd", since=since)
        wait_window("the hire window did not show", hire, "hire%d" % attempt)
        if run.lines(r"^\taverageXP = ") > recruits:
            run.click_place_for(r"^\taverageXP = ", "the hire button hired nobody", kind="button", ident="hireBtn",
                                since=since)
            hired = True
        run.click_place_until("the hire window's close button did not close it", lambda: run.gone("hireWnd", since),
                              kind="button", ident="closeHire", since=since)
        run.park()
        if hired:
            break
    if not hired:
        run.fail("nobody was for hire in twelve seasons")

    # The party window: a new member is made (a name typed, Done) and sacked again.
    # The party window (the tavern's window), its buttons and
    # its list of members where the game reports them.
    since = t.pinned_menu("TAVERN", "tavernMenu")
    run.click_place_until("the party button opened no party window", lambda: run.places(
        kind="window", ident="tavernWnd", since=since), kind="button", ident="showPartyBtn", since=since)
    run.park()
    party = run.wait_place("the party window did not open", kind="window", ident="tavernWnd", since=since)
    wait_window("the party window did not show", party, "party")

    def member_rows():
        """The rows standing in the party window: its list of members."""
        return [p for p in run.places(kind="row", since=since)
                if party[0] <= p[3][0] < party[0] + party[2] and party[1] <= p[3][1] < party[1] + party[3]]
    first = run.wait("the party window lists no member", member_rows)[0]
    party_list, rows = first[2], first[3]
    members = (rows[0], rows[1], rows[2], party[1] + party[3] - rows[1])
    created = run.mark()
    run.click_place("the party window has no \"New member\"", kind="button",
                    text=re.escape(run.string("town_new_member_button")), owner="tavernWnd", since=since)
    run.park()
    # With skill slots left empty the game asks first.
    listed = titlescreen.fill_character(run, "Tess", created)
    run.park()
    run.wait_place("the new member is not in the party's list", kind="row", text="Tess", owner=party_list,
                   since=listed)
    # The new member's free skill slots are counted in words read whole, inside the window.
    free = re.escape(run.string("format_skill_slots_available")).replace("%d", r"\d+")
    run.words_inside("count of free skill slots", "tavernWnd", free, since=listed)
    before_sack = run.grab("party_before_sack")
    asked = run.mark()
    run.click_place_until("the sack button asked nothing", lambda: run.places(
        kind="button", ident=run.named_id("GuiId.YES"), since=asked), kind="button",
        text=re.escape(run.string("sack_from_party_button")), owner="tavernWnd", since=since)
    run.park()
    run.click_place_until("the question's yes was not taken", lambda: run.gone("disMemConfBox", asked),
                          kind="button", ident=run.named_id("GuiId.YES"), since=asked)
    run.park()
    run.wait_change("the sacked member is still in the party's list", before_sack, "party_sacked", members, least=20)
    run.click_place_until("the party window's Done did not close it", lambda: run.gone("tavernWnd", since),
                          kind="button", text=re.escape(run.string("done_button")), owner="tavernWnd", since=since)
    run.park()

    # The store: its button glides the camera there and the store window opens with its table.
    since = run.mark()
    run.click_place_until("the store button opened no store", lambda: run.places(
        kind="window", ident="storeWnd", since=since), kind="button", ident="storeBtn")
    run.park()
    store = run.wait_place("the store button opened no store", kind="window", ident="storeWnd", since=since)
    wait_window("the store did not show", store, "store")

    # The tabs: the one clicked shows itself chosen (its picture changes) and the one chosen
    # before shows itself not chosen any more; the tools' tab again before the axe is bought.
    def tab_rect(i):
        return run.wait_place("the store has no tab %d" % (i + 1), kind="button", ident="storeTab%d" % (i + 1),
                              since=since)

    def choose_tab(i, previous, name):
        before = run.grab(name + "_before")
        run.click(tab_rect(i)[0] + 25 * s, tab_rect(i)[1] + 10 * s)
        run.park()
        run.wait_change("the store's tab %d did not show itself chosen" % (i + 1), before, name, tab_rect(i),
                        least=20 * s * s)
        run.wait_change("the store's tab %d still showed itself chosen" % (previous + 1), before, name + "_previous",
                        tab_rect(previous), least=20 * s * s)
    # (The weapons' tab has a one-time tip of its own standing over the buttons: the equipment's.)
    choose_tab(3, 0, "tab_equipment")
    choose_tab(0, 3, "tab_tools")
    # The axe, under the tools' header, and the row beside it in the next column: how many the
    # party holds, as the store's table lists it.
    axe = run.wait_place("the store lists no axe", kind="row", text="Axe", since=since)
    run.click(axe[0] + axe[2] // 2, axe[1] + axe[3] // 2)
    run.park()

    def held():
        beside = [p for p in run.rows_inside(store, since) if p[3][1] == axe[1] and p[3][0] >= axe[0] + axe[2]]
        if not beside:
            return None
        column = min(p[3][0] for p in beside)
        return [p for p in beside if p[3][0] == column][-1][4]

    def trade(button, what):
        """The store's BUTTON (its buy or sell) until the transaction window opens, its Buy or
        Sell until the window goes; the party then holds another number of axes."""
        holding, asked = held(), run.mark()
        run.click_place_until("the %s window did not open" % what, lambda: run.places(
            kind="window", ident="transactionWnd", since=asked), kind="button", ident=button, since=since)
        run.park()
        run.wait_place("the %s window was not placed" % what, kind="window", ident="transactionWnd", since=asked)
        run.grab(what)
        placed = run.mark()
        run.click_place_until("the %s window's Buy or Sell did not close it" % what, lambda: run.gone(
            "transactionWnd", placed), kind="button", text=r"Buy|Sell", owner="transactionWnd", since=asked)
        run.park()
        run.wait("the %s changed nothing the party holds (%s before)" % (what, holding),
                 lambda: held() != holding)
        run.grab(what + "_done")
        # A purchase's note (where the goods are kept) stands over the store: closed before the
        # next press.
        run.close_open_note("the note after the %s did not close" % what, since=asked)

    trade("storeBuyBtn", "buy")
    trade("storeSellBtn", "sell")
    run.close()

"""The captain's ship chartered by a party that has a ship of its own, then a build in town 1's
yard, from the title screen: "Load game" of the party aboard its ship with its cargo in town 2
(town2_docks.sav); the tavern chat's captain charters his ship, which joins the fleet after the
party's own; the travel button's sailing window takes the party to town 1, whose shipwright
starts a new ship. The build sends the captain's ship away, never the party's own: the yard then
lists the own ship and the new one, and the game saved holds the own ship first, with the crew and
the cargo it had, and the new one under construction after it, no chartered ship.
    town_captain.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import sys
import time

import e2elib
import party_save
import town
from town import Town

SAVE = "town2_docks"
UNDER_CONSTRUCTION, CHARTERED = 1, 4

with e2elib.Run("town captain x%s" % sys.argv[1], hide=r"^\((SpriteManager|SoundManager)\)|^getRootWidget") as run:
    t = Town(run, e2elib.arguments(5))
    t.start(["town2_docks"])

    def press(what, target, **wanted):
        """Clicks the middle of the place TARGET (a dict of places() filters, looked for after
        the last click) until a place matching WANTED is told after the first click; a click
        the game drops (a camera gliding, a screen dissolving) is made again. Returns the
        matching places."""
        since = run.mark()
        state = {"next": 0.0}

        def told():
            found = run.places(since=since, **wanted)
            if found:
                return found
            if time.monotonic() >= state["next"]:
                spots = run.places(**target)
                if spots:
                    x, y, w, h = spots[-1][3]
                    run.click(x + w // 2, y + h // 2)
                    run.park()
                state["next"] = time.monotonic() + 4
            return False
        return run.wait(what, told, seen=lambda: "places: %s" % ", ".join(
            "%s %d %r" % (p[0], p[1], p[4]) for p in run.places(since=since)[-12:]))

    def texts(owner, since):
        """The words of the rows of list OWNER told since SINCE, top to bottom as last told."""
        rows = {}
        for place in run.places(kind="row", owner=owner, since=since):
            rows[place[1]] = place[4]
        return [rows[i] for i in sorted(rows)]

    def middle(rect):
        return rect[0] + rect[2] // 2, rect[1] + rect[3] // 2

    run.load_from_title(save="town2_docks", what="the town save was not loaded")
    # The location buttons' ids, as the town tells them.
    TAVERN, HARBOUR, TRAVEL = (town.location_id(run, name) for name in ("TAVERN", "HARBOUR", "TRAVEL"))
    fleet = party_save.vessels(run.path("data/savegames/%s.sav" % SAVE))
    if len(fleet) != 1 or not fleet[0][2] or not fleet[0][3]:
        run.fail("the save did not hold the party's own ship alone, with crew and cargo: %r" % fleet)

    # The captain, in the tavern's chat: asked about his ship, he charters it; then leaving.
    press("the tavern button pinned no tavern menu", {"kind": "button", "ident": TAVERN}, kind="button",
          ident="townchatBtn")
    press("the chat button opened no chat", {"kind": "button", "ident": "townchatBtn"}, kind="row",
          text="A captain without a crew")
    press("the captain's row started no conversation", {"kind": "row", "text": "A captain without a crew"},
          kind="button", text="Will you charter her to us\\?")
    asked = run.mark()
    press("asking the captain got no answer", {"kind": "button", "text": "Will you charter her to us\\?"},
          kind="button", text="Take your leave")
    leave = run.wait_place("the captain's answer offered no leave", kind="button", text="Take your leave", since=asked)
    ident = e2elib.name_id("end_dialog")
    ended = run.transitions(str(ident))
    run.click_for(*middle(leave), r"^LOGIC TRANS END \(ID: %d\)$" % ident, "leaving the captain ended nothing")
    run.park()
    run.wait_uncovered(ended, "leaving the captain did not give the town back", str(ident))

    # The travel button: the sailing window's towns; town 1 (its name "Saltmarsh Landing").
    press("the travel button opened no sailing window", {"kind": "button", "ident": TRAVEL}, kind="row",
          owner="townDests", text="Saltmarsh Landing")
    run.click_for(*middle(run.wait_place("no town 1 row", kind="row", owner="townDests", text="Saltmarsh Landing")),
                  r"^Travelling from 2 to 1$", "the sailing window's town 1 started no trip there")
    run.park(drawn=False)  # the deck shows no pointer
    arrived = run.transitions()
    run.key_until("Escape", r"^Travel destinationID = 1$", "Escape on the deck did not bring the party to town 1")
    run.wait_uncovered(arrived, "town 1 was not uncovered")
    run.park()

    # Town 1's yard: the fleet, the own ship first and the captain's after it; then the build.
    press("the harbour button pinned no harbour menu in town 1", {"kind": "button", "ident": HARBOUR},
          kind="button", ident="showShipwrightBtn")
    press("the shipwright's button opened no yard", {"kind": "button", "ident": "showShipwrightBtn"},
          kind="button", ident="startShipBuild")
    since = run.mark()
    press("the upgrades tab listed no fleet", {"kind": "button", "ident": "tabr"}, kind="row", owner="upShipsList")
    run.wait("the upgrades tab did not list two ships", lambda: len(texts("upShipsList", since)) == 2,
             seen=lambda: "rows %r" % texts("upShipsList", since))
    own, captain = texts("upShipsList", since)
    run.click_place("the yard had no new-build tab", kind="button", ident="tabl")
    run.park()
    # The build; the captain takes his leave in a notice, which its Okay closes.
    press("the build told nothing of the captain", {"kind": "button", "ident": "startShipBuild"}, kind="button",
          ident=run.named_id("GuiId.DISMISS"))
    run.click_place("the captain's notice had no Okay", kind="button", ident=run.named_id("GuiId.DISMISS"))
    run.park()
    since = run.mark()
    press("the upgrades tab listed no fleet after the build", {"kind": "button", "ident": "tabr"}, kind="row",
          owner="upShipsList")

    def after():
        names = texts("upShipsList", since)
        return len(names) == 2 and names[0] == own and captain not in names
    run.wait("the yard's fleet after the build is not the own ship and the new one (it was %r, %r)" % (own, captain),
             after, seen=lambda: "rows %r" % texts("upShipsList", since))
    run.click_place("the yard had no close button", kind="button", ident="closeShipwrightWnd")
    run.park()

    # F5, "<New save>", its save button, a name, the save button of the name's window.
    since = run.mark()
    run.key("F5")
    run.click_place("F5 opened no save window", kind="row", text="<New save>", since=since)
    run.park()
    press("the save window's save button opened no window for a name",
          {"kind": "button", "text": "Save", "since": since}, kind="textfield", ident="saveWndInput")
    run.type("built")
    run.click_for(*middle(run.wait_place("the name's window had no save button", kind="button", text="Save",
                                           owner="saveWndNew", since=since)),
                  r"^Game saved!$", "the game was not saved")
    run.park()
    saved = party_save.vessels(run.path("data/savegames/built.sav"))
    if len(saved) != 2 or saved[0] != fleet[0] or saved[1][0] != UNDER_CONSTRUCTION or any(
            v[0] & CHARTERED for v in saved):
        run.fail("the fleet saved after the build is not the own ship as it was (%r) and the new one: %r" % (
            fleet[0], saved))
    t.script_errors()
    run.close()

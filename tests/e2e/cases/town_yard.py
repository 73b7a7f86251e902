"""The yard of town 1 from the title screen: "Load game" of the party in town 1 with gold (its
ship, and a second one in the yard); the innkeeper, asked about rooms, lets the party wait out
the seasons; the first season finishes the ship in the yard, whose window keeps its offered
name; the shipwright then starts a new ship, which two more seasons finish and which is named by
typing into the name field; the docks then show that ship, not a build, and the game saved holds
its name.
    town_yard.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import sys
import zipfile

import e2elib
from town import Town

NAME = "Tern"

with e2elib.Run("town yard x%s" % sys.argv[1], hide=r"^\((SpriteManager|SoundManager)\)|^getRootWidget") as run:
    t = Town(run, e2elib.arguments(5), town=1)
    t.start(["town1_gold"])
    t.load(0, "title")
    if not run.lines(r"^### CREATE TOWN UI ###$"):
        run.fail("the town save did not open the town")
    if not run.lines(r"^\tVessels: 2$"):
        run.fail("the save did not hold the ship and the one in the yard")

    t.conversation(0, r"dialogs/innkeeper/main\.lua", 2, "innkeeper")
    named = r"^Shipwright: the finished ship is named (.*)$"

    def finished(season, since, name=None):
        """The window of the ship that season SEASON (passed after the mark SINCE) finished, where
        the game places it: NAME typed into its name field; its done button, pressed again until
        the window goes; the name the game gave the ship."""
        window = run.wait_place("season %d finished no ship" % season, kind="window", ident="buildComplWnd",
                                since=since)
        run.grab("complete%d" % season)
        if name:
            x, y, w, h = run.wait_place("the finished ship's window has no name field", kind="textfield",
                                        ident="nameField", since=since)
            run.click(x + w // 2, y + h // 2)
            run.key(*["BackSpace"] * 64)
            run.type(name)
        opened, names = run.mark(), run.lines(named)
        run.click_place_until("the done button did not close the window of season %d" % season, lambda: run.gone(
            "buildComplWnd", opened), kind="button", ident="clBldCmplWnd", since=since)
        run.park()
        run.wait_more(named, names, "the finished ship of season %d was given no name" % season)
        return run.last_line(named)

    # The ship in the yard is finished first: the yard only offers a new build once the party's
    # last ship is afloat.
    since = run.mark()
    t.pass_season()
    finished(1, since)

    # The yard: the harbour menu's third button, pressed again until its window opens; "Start
    # building" until the game says the build began; its close button until the window goes.
    since = run.mark()
    run.click_for(*t.menu_button("HARBOUR", "harbourMenu", "showShipwrightBtn"), r"^Placed window %d " %
                  e2elib.name_id("shipwrightWnd"), "the shipwright's window did not open")
    run.park()
    run.grab("yard")
    run.click_place_for(r"^Shipwright: a new ship is being built", "the build did not start", kind="button",
                        ident="startShipBuild", since=since)
    run.park()
    run.grab("build")
    closed = run.mark()
    run.click_place_until("the shipwright's window did not close", lambda: run.gone("shipwrightWnd", closed),
                          kind="button", ident="closeShipwrightWnd", since=since)
    run.park()

    # Two seasons build it; the name typed is its name.
    since = run.mark()
    t.pass_season()
    t.pass_season()
    if finished(3, since, NAME) != NAME:
        run.fail("the finished ship was not named %s: %s" % (NAME, run.last_line(named)))

    # The docks show the new ship (the build's place): its name where a ship still being built
    # shows none.
    since = run.mark()
    run.click_place_until("the docks did not open", lambda: run.places(kind="window", ident="harbourWnd",
                                                                       since=since),
                          kind="button", ident="showDocksBtn", since=t.pinned_menu("HARBOUR", "harbourMenu"))
    run.park()
    lists = [run.named_id("GuiId.DOCKS_" + name) for name in ("ABOARD", "ASHORE", "CARGO", "SUPPLIES")]
    run.wait("the docks showed the new ship's lists of no one and nothing",
             lambda: [p for p in run.places(kind="row", since=since) if p[2] in lists])
    run.grab("docks")
    run.click_place_until("the docks' Done did not close them", lambda: run.gone("harbourWnd", since),
                          kind="button", ident=run.named_id("GuiId.DOCKS_DONE"), since=since)
    run.park()

    saved = t.save("yard")
    with zipfile.ZipFile(saved) as archive:
        game = archive.read("game.sav")
    if (NAME + "\0").encode() not in game:
        run.fail("the saved game holds no ship named %s" % NAME)
    t.script_errors()
    run.close()

"""The tavern and the store of town 2 from the title screen: "Load game" of the sea beside the
town, the land button calls at it; the tavern's menu opens the chat, where the innkeeper lets the
party wait out the season and vouches for it, and the conversation returns to the town; the
pass-season button, no longer greyed, passes the season (the palette changes) and deals new
hands; the hire window hires one (seasons pass until someone is for hire); the store button
glides the camera to the store, whose window opens with its table: an axe is bought and sold.
    town_tavern.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import sys

import e2elib
from town import SHIP, CREAM, Town

TAVERN = (262, 409)
STORE = (790, 465)


def even(v):
    return v - v % 2 if v >= 0 else -((-v) - (-v) % 2)


with e2elib.Run("town tavern x%s" % sys.argv[1], hide=r"^\((SpriteManager|SoundManager)\)|^getRootWidget") as run:
    t = Town(run, e2elib.arguments(5))
    s, w, h = t.s, t.w, t.h
    t.start(["town_sea"])
    t.load(0, "title")
    run.click_for(w - 61 * s + 32 * s, h - 66 * s + 32 * s, r"^### CREATE TOWN UI ###$",
                  "the land button did not call at the town")
    run.park()
    t.wait_town("the town's picture did not show", [(SHIP, True)], "arrived")

    buttons_y = h - 45 * s - 12 * s + 45 * s // 2
    first_x = (w - (5 * 44 + 4 * 6) * s) // 2 // s * s + 44 * s // 2

    def button(i):
        """The HUD's location buttons; -1 is the store's, left of the row."""
        return first_x + i * 50 * s, buttons_y

    def middle(width, height):
        """A layout's window of WIDTH x HEIGHT (unscaled) in the middle third of the screen."""
        third = h // 3
        return (even((w - width * s) // 2), even(third // 2 + third - height * s // 2), width * s, height * s)

    def wait_window(what, rect, name):
        run.wait_share(what, name, CREAM, (rect[0] + 8 * s, rect[1] + 20 * s, rect[2] - 16 * s, 12 * s), least=40)

    def tavern_menu():
        """The tavern button, then the menu pinned over the tavern: its corner."""
        run.click(*button(0))
        vx, vy = t.camera(TAVERN)
        x = TAVERN[0] * s - vx - 223 * s // 2
        y = (TAVERN[1] - 16) * s - vy - 16 * s - 90 * s
        run.park()
        run.wait_share("the tavern menu did not open", "tavernmenu", CREAM, (x + 10 * s, y + 70 * s, 200 * s, 14 * s), least=30)
        return x, y

    def menu_button(corner, x):
        run.click(corner[0] + (x + 22) * s, corner[1] + (22 + 22) * s)

    def page_click(rect, option, name):
        """Clicks an answer of the conversation and waits until the page has changed."""
        before = run.grab(name + "_before")
        run.click(rect[0] + 266 * s, rect[1] + (172 + 9 + 22 * (option - 1)) * s)
        run.park()
        run.wait_change("the answer changed nothing", before, name, (rect[0] + 144 * s, rect[1] + 40 * s, 244 * s, 120 * s), least=20)

    # The chat: the innkeeper, first in town 2's tavern.
    menu = tavern_menu()
    menu_button(menu, 169)
    chat = middle(220, 150)
    wait_window("the chat window did not open", chat, "chat")
    run.click_for(chat[0] + 100 * s, chat[1] + (40 + 1 + 6) * s, r"^\tdialogs/innkeeper/main.lua$",
                  "choosing the innkeeper started no conversation")
    talk = middle(400, 196 + 22 * 3)
    wait_window("the conversation did not show", talk, "talk")
    page_click(talk, 1, "rooms")    # waiting out the season: the pass-season button opens
    page_click(talk, 1, "vouch")    # hands for the ship: he vouches for the party
    run.click(talk[0] + 266 * s, talk[1] + (172 + 9) * s)  # leave
    run.park()
    t.wait_town("the conversation did not return to the town", [], "back", view=t.camera(TAVERN))

    def pass_season():
        palettes = run.lines(r"^Changing to pal")
        corner = tavern_menu()
        menu_button(corner, 63)
        run.wait_more(r"^Changing to pal", palettes, "the pass-season button passed no season")
        run.park()
        t.wait_town("the season's passing did not give the town back", [], "passed", view=t.camera(TAVERN))

    # The season passes; new hands are dealt with it. Until someone is for hire, another passes.
    hire = middle(260, 230)
    hired = False
    for attempt in range(12):
        pass_season()
        recruits = run.lines(r"^\taverageXP = ")
        corner = tavern_menu()
        menu_button(corner, 116)
        wait_window("the hire window did not open", hire, "hire%d" % attempt)
        if run.lines(r"^\taverageXP = ") > recruits:
            recruits = run.lines(r"^\taverageXP = ")
            run.click(hire[0] + 130 * s + 4 * s + 40 * s, hire[1] + (230 - 13 + 9) * s)
            run.wait_more(r"^\taverageXP = ", recruits, "the hire button hired nobody")
            hired = True
        # The close button, left of the hire button.
        run.click(hire[0] + 130 * s - 85 * s + 40 * s, hire[1] + (230 - 13 + 9) * s)
        run.park()
        if hired:
            break
    if not hired:
        run.fail("nobody was for hire in twelve seasons")

    # The store: its button glides the camera there and the store window opens with its table.
    run.click(first_x - 50 * s, buttons_y)
    store = middle(286, 236)
    run.park()
    wait_window("the store button opened no store", store, "store")
    held = (store[0] + (12 + 2 + 120) * s, store[1] + (62 + 2 + 13) * s, 46 * s, 13 * s)
    run.click(store[0] + 60 * s, store[1] + (62 + 2 + 13 + 6) * s)  # the axe, under the tools' header

    def trade(button_x, what):
        before = run.grab("before_" + what)
        run.click(store[0] + (button_x + 40) * s, store[1] + (210 + 9) * s)
        px, py = store[0] + 143 * s - 210, store[1] + 236 * s - 142
        if py + 172 > h - 10:
            py = h - 182
        px, py = max(0, min(px, w - 240 * s)), max(0, min(py, h - 148 * s))
        run.park()
        wait_window("the %s window did not open" % what, (px, py, 240 * s, 148 * s), what)
        run.click(px + 120 * s + 3 * s + 36 * s, py + (148 - 13 + 9) * s)
        run.park()
        run.wait_change("the %s changed nothing the party holds" % what, before, what + "_done", held, least=4)

    trade(12, "buy")
    trade(103, "sell")
    run.close()

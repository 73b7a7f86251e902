"""The tutorial saves' steps for the tutorial cases: the game started on a copy of data/ with
one tutorial save (written by make_tutorial), at 1280 x 720 and scale 1 or 2, the save opened
from the title screen's "Load game" as a player would, and the places the tutorial's windows
take on that screen.
    case.py SCALE GAME XCLOSE DATA SAVES_FOLDER"""
import os
import re
import time

import e2elib

HIDE = r"^\((SpriteManager|SoundManager)\)"
# The game's lines that mark the tutorial's turns.
PROMPT = r"^Tutorial: asking whether to play$"
GOAL = r"^Tutorial: the member reached the goal$"
FINISHED = r"^Tutorial::finish\(\)$"
TOWN = r"^### CREATE TOWN UI ###$"
HUD = r"^Tutorial: the HUD is shown$"
SUPPLIES = r"^Tutorial: the supplies are taken$"
OUTSIDE = r"^Tutorial: the guide waits outside the camp$"
STEP = r"^Tutorial: the member steps onto \d+, \d+ \(-?\d+ moves left\)$"
ORDER = r"^\tto \d+, \d+$"
LEADS = r"^Tutorial: the guide leads on to \d+, \d+$"
# The guide at its route's end with the member on its tile: the lesson there instead of a lead.
WAYPOINT = r"^Tutorial: the lesson at waypoint \d$"
# Either answer to the member catching up with the guide.
CAUGHT_UP = r"^Tutorial: (the guide leads on to \d+, \d+|the lesson at waypoint \d)$"
# Keypad keys by the step's direction (dx, dy).
KEYS = {(-1, -1): "KP_7", (0, -1): "KP_8", (1, -1): "KP_9", (-1, 0): "KP_4", (1, 0): "KP_6",
        (-1, 1): "KP_1", (0, 1): "KP_2", (1, 1): "KP_3"}


def page_mark(run, page):
    """Where in the output the story page PAGE (its text key) last began, for places after it."""
    found = [m.start() for m in re.finditer(r"^Tutorial: story page %s$" % page, run.output(), re.M)]
    return found[-1] if found else run.mark()


def close_page(run, since, pattern, what):
    """The story page's close button, which shows once the page has typed its text, where the
    game last placed it after SINCE, until a line matching PATTERN comes."""
    run.wait_place("the story page has no close button", kind="button", ident="txtCloseBtn", since=since)
    run.act_until(lambda: run.click(*centre_of(run.places(kind="button", ident="txtCloseBtn", since=since)[-1][3])),
                  pattern, what, every=3.0)


def to_prompt(run):
    """From the tutorial's start: the guide's dialogs, then the story page closed by its button
    until the prompt shows; the output's mark where the prompt began."""
    run.wait_line(r"^Tutorial: story page tut_text_1$", "the guide's dialogs led to no story page")
    close_page(run, page_mark(run, "tut_text_1"), PROMPT, "the story page did not lead to the prompt")
    asked = [m.start() for m in re.finditer(PROMPT, run.output(), re.M)][-1]
    run.wait_place("the prompt has no Yes", kind="button", text="Yes", since=asked)
    run.grab("tutorial_prompt")
    return asked


def accept(run):
    """From the tutorial's start to the prompt, answered "yes" where the game placed it: the
    guide's next dialog, then the HUD is built for the lessons."""
    asked = to_prompt(run)
    run.click_place_until("the prompt's yes did not lead to the lessons' HUD", lambda: run.lines(HUD), kind="button",
                          text="Yes", since=asked)
    run.park()
    if run.lines(FINISHED):
        run.fail("the prompt's yes ended the tutorial")


def decline(run):
    """From the tutorial's start: the guide's dialogs, the story page closed by its button, the
    prompt answered "no" where the game placed it; the tutorial ends and the game enters town 2."""
    asked = to_prompt(run)
    run.click_place_until("the prompt's no did not end the tutorial", lambda: run.lines(FINISHED), kind="button",
                          text="No", since=asked)
    run.wait_line(TOWN, "no: town 2 was not entered")


# The tile north of the starting camp (10, 29), beside it on the guide's side.
BESIDE_CAMP = (10, 28)


def leave_camp(run, isl, tile=BESIDE_CAMP):
    """The guide outside: the context menu of TILE, beside the starting camp, found on screen
    from where the view comes to rest when Tab brings it to the member, and its way out onto
    that tile; waits until the guide sets off along its route and returns the tile it is sent
    to."""
    x, y = Lessons(run, isl).point(tile)
    # A screenshot caught while the frame is drawn can hide the menu from the look for it: the
    # menu is closed and asked for once more.
    for attempt in range(2):
        try:
            isl.open_menu(x, y)
            isl.choose_row(1, 8)
            break
        except e2elib.Failed:
            if attempt or run.lines(r"^handleContextAction = "):
                raise
            run.key("Escape")
            run.park()
    run.wait_line(ORDER, "the guide did not set off along its route")
    return tuple(int(v) for v in re.findall(r"-?\d+", run.last_line(ORDER)))


def follow_guide(run, isl):
    """The member out of the starting camp steps after the guide until it stops beside the guide
    and the guide leads on. A member with as many moves as the first
    route is long sends the guide straight to the route's end: stepping onto its tile there
    opens the waypoint's lesson instead."""
    Lessons(run, isl).follow(lambda: run.lines(CAUGHT_UP) > 0, "the guide neither led on nor taught")


class Tutorial:
    """One tutorial run at a scale: the game's window 1280 x 720, the side panel 97 units wide."""

    def __init__(self, run, save, scale, args):
        game, xclose, data, saves, _ = args
        self.run, self.game, self.s = run, game, int(scale)
        run.xclose = xclose
        run.copy_data(data, saves=[os.path.join(saves, save + ".sav")])
        self.w, self.h = 1280, 720
        run.write_settings(self.w, self.h, self.s)
        run.parking = (self.w - 40, self.h // 2)

    def load(self):
        """Opens the save through "Load game"; the tutorial takes it up again."""
        self.run.start_title(self.game)
        self.run.load_from_title()
        if not self.run.lines(r"^tutorial deserialize\.\.\.$"):
            self.run.fail("the save's tutorial section was not read")

    def wait_town(self, what):
        """The tutorial has ended and the real game has entered town 2."""
        self.run.wait_line(FINISHED, what)
        self.run.wait_line(TOWN, "%s: town 2 was not entered" % what)


# The lessons after the first, as their hints tell them. The game's own lines mark each one.
TREE_FELLED = r"^Tutorial: the tree is felled$"
GUIDE_CAMPS = r"^Tutorial: the guide camps at \d+, \d+$"
BERRIES_STORED = r"^Tutorial: the berries are stored$"
RESTED = r"^Tutorial: the member has rested$"
# The lessons' hints by their text keys.
HINTS = {"hint_tree": "tut_info_4", "hint_berries": "tut_info_5", "hint_rest": "tut_info_3",
         "hint_goal": "tut_info_6"}
# Where the guide is sent: out of the camp, or on along its route.
GUIDE_TARGET = r"^(\tto \d+, \d+|Tutorial: the guide leads on to \d+, \d+)$"
END_TURN = r"^Logic::updateAI$"
PICKED = r"^Pick-up: \S+ of resource \d+ taken"
LEFT_CAMP = r"^Member \d+ left the campsite for"
TURN_ENDED = r"^Energy used on this turn"
VIEW_RESTS = r"^View rests at \(-?\d+, -?\d+\)$"


def menu_list(run):
    """The id of the context menu's list, whose rows the game reports, as the game tells it."""
    return run.named_id("GuiId.CONTEXT_MENU")


def side_panel(run):
    """The id of the side panel's list of actions, whose rows the game reports, as the game
    tells it."""
    return run.named_id("GuiId.ACTION_BAR")


def centre_of(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def numbers(line):
    return tuple(int(v) for v in re.findall(r"-?\d+", line))


class Lessons:
    """The member on the island after the camp is left: its tile from the game's step lines,
    the tiles' places on screen from where the view came to rest when Tab brought it to the
    member, and what the hints ask, done with the keypad, the context menu, the inventory's item
    popup and the side panel."""

    def __init__(self, run, isl, start=(10, 28)):
        self.run, self.isl, self.s = run, isl, isl.s
        self.start = start
        self.view = None
        self.in_camp = False

    def where(self):
        """The member's tile and moves left after its last step."""
        if not self.run.lines(STEP):
            return self.start, 1
        tx, ty, moves = numbers(self.run.last_line(STEP))
        return (tx, ty), moves

    def centre(self):
        """Tab brings the view to the member; where it comes to rest, and the member's tile."""
        self.run.key_until("Tab", VIEW_RESTS, "Tab did not bring the view to the member")
        self.view = numbers(self.run.last_line(VIEW_RESTS)), self.where()[0]

    def point(self, tile):
        """The middle of TILE on screen. The view follows the member's steps only as far as the
        map's edge lets it, and a glide may end under way, so once the member has moved the view
        is found again where it comes to rest."""
        if self.view is None or self.view[1] != self.where()[0]:
            self.centre()
        (left, top), _ = self.view
        t, s = 32 * self.s, self.s
        return tile[0] * t + 16 * s - left, tile[1] * t + 16 * s - top

    def end_turn(self):
        """The end-turn button (found by its caption), until the turn has ended."""
        run = self.run
        turns = run.lines(TURN_ENDED)
        x, y, w, h = run.places(kind="button", text="End turn")[-1][3]
        run.click_for(x + w // 2, y + h // 2, END_TURN, "the end-turn button did not end the turn")
        run.wait_more(TURN_ENDED, turns, "the turn did not end")
        run.park()
        # The new turn brings the view to the member: Tab finds where, when a tile is wanted.
        self.view = None

    def read_hint(self, since, name):
        """The hint NAME the lesson after SINCE brings, in a note known by its words (the game
        tells each note it shows): looked at, and closed by its Okay. Notes show one at a time:
        any other still open (out of moves, say, or one from before the lesson) holds the hint
        back, so it is closed first."""
        run = self.run

        def came():
            told = run.note_told(HINTS[name], since)
            if told is None:
                run.close_open_note("a note before the hint %s did not close" % name)
            return told
        shown = run.wait("no hint %s came with the lesson" % name, came, pause=1.0)
        run.park()
        run.grab(name)
        run.close_open_note("the hint %s did not close by its Okay" % name, since=shown)

    def close_page(self, since, pattern, what):
        close_page(self.run, since, pattern, what)

    def resting(self):
        """Whether the side panel offers to stop resting (it offers Rest once a rest is over)."""
        rows = [p[4] for p in self.run.places(kind="row", owner=side_panel(self.run))
                if p[4] in ("Rest", "Stop resting")]
        return bool(rows) and rows[-1] == "Stop resting"

    def play(self):
        """From the guide's first lead to town 2, each lesson as its hint says."""
        run = self.run
        # "Step onto my spot": to the first waypoint. Its hint: I, right-click the axe, Use,
        # click one of the trees, end turns until it falls.
        self.read_hint(self.follow_to_lesson(1), "hint_tree")
        tree, _ = self.find(self.where()[0], "Forest")
        if tree is None:
            run.fail("no tree beside the first waypoint %s" % (self.where()[0],))
        run.key("Escape")
        tools = run.lines(r"^Tool in hand: ")
        self.item_row("Axe", "Use")
        run.wait_more(r"^Tool in hand: ", tools, "the axe's Use put no tool in hand")
        x, y = self.point(tree)
        # The tree is clicked again until the side panel offers to stop working: a click the
        # game takes while the inventory still closes, or as the second half of a double
        # click, is dropped, as a player's would be. A note over the tree would keep the click.
        working, stop = run.mark(), re.escape(run.string("action_stop_working"))

        run.click_point_until(x, y, "the click on the tree %s did not put the member to work" % (tree,),
                              lambda: run.places(kind="row", owner=side_panel(run), text=stop, since=working))
        run.park()
        for _ in range(12):
            if run.lines(TREE_FELLED):
                break
            self.end_turn()
        run.wait_line(TREE_FELLED, "the axe on the tree %s felled nothing in 12 turns" % (tree,))

        # On to the second waypoint. Its hint: onto a bush beside the camp, its menu's Bush, the
        # button beside the berries, Take; the camp's Go inside, I, the berries' Drop.
        lesson = self.follow_to_lesson(2)
        self.read_hint(lesson, "hint_berries")
        run.wait_line(GUIDE_CAMPS, "the guide made no camp at the second waypoint")
        # The camp stands where the game says, which need not be where the member stopped.
        camp = tuple(numbers(run.last_line(GUIDE_CAMPS)))
        bush, _ = self.find(camp, "Bush", radius=3)
        if bush is None:
            run.fail("no berry bush beside the guide's camp %s" % (camp,))
        run.key("Escape")
        run.park()
        # A walk still ordered from following the guide may carry the member off first.
        for _ in range(16):
            if not self.walk_to(bush):
                break
        if self.where()[0] != bush:
            run.fail("the member did not reach the bush %s (stands on %s)" % (bush, self.where()[0]))
        rows, mark = self.menu(bush)
        run.click_place("the bush's menu has no Bush: %s" % rows, kind="row", owner=menu_list(run), text="Bush",
                        since=mark)
        shown = run.mark()
        run.click_place("the bush's window has no button beside the berries", kind="button", ident="addInvBtn",
                        since=mark)
        picks = run.lines(PICKED)
        run.click_place("no pick-up window with Take", kind="button", text="Take", since=shown)
        run.wait_more(PICKED, picks, "Take took no berries")
        run.park()
        # The way into the camp takes steps: with too few of the turn's moves left after the walk
        # to the bush the member would wait for the next turn, so the turn is ended first.
        here, moves = self.where()
        if moves < max(abs(camp[0] - here[0]), abs(camp[1] - here[1])):
            self.end_turn()
        rows, mark = self.menu(camp)
        run.click_place("the camp's menu has no Go inside: %s" % rows, kind="row", owner=menu_list(run),
                        text="Go inside", since=mark)
        # Inside, the side panel offers the way out.
        run.wait_place("Go inside did not bring the member into the camp", kind="row", owner=side_panel(run),
                       text="Leave camp", since=mark)
        self.in_camp = True
        run.park()
        mark = run.mark()
        self.item_row("Berries", "Drop")
        run.wait_line(BERRIES_STORED, "the berries dropped in the camp were not stored")

        # The rest's hint: the side panel's Rest, Rest, end turns until the rest is over (and
        # again while the energy is short).
        self.read_hint(mark, "hint_rest")
        for _ in range(3):
            window = run.mark()
            run.click_place("the side panel has no Rest", kind="row", owner=side_panel(run), text="Rest")
            run.click_place("the rest window has no Rest button", kind="button", text="Rest", since=window)
            run.wait_place("the rest window's Rest did not rest", kind="row", owner=side_panel(run),
                           text="Stop resting", since=window)
            for _ in range(8):
                if run.lines(RESTED) or not self.resting():
                    break
                self.end_turn()
            if run.lines(RESTED):
                break
        run.wait_line(RESTED, "three rests did not give the member its energy back")
        run.wait_line(r"^Tutorial: story page tut_text_3$", "the rest led to no story page")
        run.grab("page_rested")
        self.close_page(mark, r"^Tutorial: the guide leads on", "the guide did not lead on after the story page")
        run.park()

        # Once more after the guide, to where it leaves the member; its hint: east, onto the
        # grass at the tip of the sea inlet.
        mark = self.follow_to_lesson(3)
        self.read_hint(mark, "hint_goal")
        self.to_inlet_tip()
        run.wait_line(r"^Tutorial: story page tut_text_2$", "the guide at the goal led to no last page")
        run.grab("page_goal")
        self.close_page(mark, FINISHED, "the last page did not end the tutorial")
        run.wait_line(TOWN, "the tutorial's end: town 2 was not entered")

    def step_toward(self, goal):
        """A keypad step toward GOAL: straight at it, or where that way is blocked along one
        axis of it; False when the game took none."""
        run = self.run
        here, _ = self.where()
        dx, dy = (goal[0] > here[0]) - (goal[0] < here[0]), (goal[1] > here[1]) - (goal[1] < here[1])
        for way in dict.fromkeys(w for w in ((dx, dy), (dx, 0), (0, dy)) if w != (0, 0)):
            key = KEYS[way]
            steps = run.lines(STEP)
            # A press is repeated only after a long wait: a loaded game can finish a step and take
            # a second press in one frame, and that second step would overshoot the goal.
            state = {"next": 0.0, "end": time.monotonic() + 14.0}

            def stepped():
                if run.lines(STEP) > steps:
                    return "stepped"
                if time.monotonic() >= state["end"]:
                    return "blocked"
                if time.monotonic() >= state["next"]:
                    run.key(key)
                    state["next"] = time.monotonic() + 6.0
                return None
            if run.wait("%s did not step the member toward %s" % (key, goal), stepped) == "stepped":
                return True
        return False

    def walk_to(self, goal):
        """Toward GOAL: a keypad step, or where the way that way is blocked GOAL's context menu,
        "Walk here", which walks the member as far as its moves go (the turn is ended first when
        it has none left); False when it already stands there."""
        run = self.run
        here, moves = self.where()
        if here == tuple(goal):
            return False
        if moves <= 0:
            self.end_turn()
        if self.in_camp:
            self.leave_toward(goal)
            return True
        if self.step_toward(goal):
            return True
        steps = run.lines(STEP)
        rows, mark = self.menu(goal)
        run.click_place("%s's menu has no Walk here: %s" % (goal, rows), kind="row", owner=menu_list(run),
                        text="Walk here", since=mark)
        run.wait_more(STEP, steps, "Walk here did not walk the member toward %s" % (goal,))
        # The walk ends on the goal or with the turn's moves spent.
        run.wait("the member stopped short of %s with moves left" % (goal,),
                 lambda: self.where()[0] == tuple(goal) or self.where()[1] <= 0)
        run.park()
        return True

    def leave_toward(self, goal):
        """Out of the camp the member is in: the context menu of the tile beside it toward GOAL,
        "Leave the camp this way"."""
        run = self.run
        here, _ = self.where()
        way = ((goal[0] > here[0]) - (goal[0] < here[0]), (goal[1] > here[1]) - (goal[1] < here[1]))
        beside = (here[0] + way[0], here[1] + way[1])
        left = run.lines(LEFT_CAMP)
        rows, mark = self.menu(beside)
        run.click_place("%s's menu has no way out of the camp: %s" % (beside, rows), kind="row", owner=menu_list(run),
                        text="Leave the camp this way", since=mark)
        run.wait_more(LEFT_CAMP, left, "the way out did not leave the camp")
        run.park()
        self.in_camp = False

    def follow(self, done, what):
        """The guide's words: keep up, and each time it stops step onto its spot; until DONE()."""
        run = self.run
        for _ in range(60):
            if done():
                return
            target = numbers(run.last_line(GUIDE_TARGET))
            if not self.walk_to(target):
                # On the guide's spot: it leads on, or teaches once it has come there.
                run.wait("%s with the member on its spot %s" % (what, target),
                         lambda: done() or numbers(run.last_line(GUIDE_TARGET)) != target)
        run.fail("%s after 60 walks" % what)

    def follow_to_lesson(self, lesson):
        """After the guide until it has taught its LESSON-th lesson; where in the output that
        lesson began."""
        run = self.run
        self.follow(lambda: run.lines(WAYPOINT) >= lesson, "the guide taught no lesson %d" % lesson)
        return [m.start() for m in re.finditer(WAYPOINT, run.output(), re.M)][lesson - 1]

    def water(self, tile):
        """Whether TILE is the sea: its menu offers a drink."""
        rows, _ = self.menu(tile)
        self.close_menu(rows)
        return "Drink" in rows

    def to_inlet_tip(self):
        """The last hint's words: east on foot, looking two columns ahead (by the tiles' menus)
        for the sea; at the inlet, west along its row to its tip, and onto the grass there, until
        the game tells that the member reached the goal."""
        run = self.run
        land = set()
        for _ in range(30):
            here, moves = self.where()
            for dy in (0, 1, -1, 2, -2):
                tile = (here[0] + 2, here[1] + dy)
                if tile in land:
                    continue
                if not self.water(tile):
                    land.add(tile)
                    continue
                while self.water((tile[0] - 1, tile[1])):
                    tile = (tile[0] - 1, tile[1])
                tip = (tile[0] - 1, tile[1])
                for _ in range(20):
                    if run.lines(GOAL) or not self.walk_to(tip):
                        break
                run.wait_line(GOAL, "the grass at the inlet's tip %s is not the goal" % (tip,))
                return tip
            if moves <= 0:
                self.end_turn()
            if not self.step_toward((here[0] + 1, here[1])):
                run.fail("the way east from %s is blocked" % (here,))
        run.fail("no sea inlet east of the guide's last stop")

    def menu(self, tile):
        """The rows of TILE's context menu (a right click on it), left open, and the output's mark
        before it; no rows for a tile the member has not seen (it opens no menu)."""
        run = self.run
        x, y = self.point(tile)
        # The menu opens above the tile, and a note left open there would keep the clicks on
        # its rows: it is closed first, as a player would.
        run.close_open_note("a note before the menu of %s did not close" % (tile,))
        mark = run.mark()
        run.click_for(x, y, r"^populateContextSensitiveActionMenu$", "a right click opened no menu", button=3)
        end = time.monotonic() + 3.0
        rows = run.wait("no menu rows for %s" % (tile,),
                        lambda: run.places(kind="row", owner=menu_list(run), since=mark) or time.monotonic() >= end)
        return ([p[4] for p in rows] if rows is not True else []), mark

    def close_menu(self, rows):
        """Escape closes an open menu."""
        if rows:
            self.run.key("Escape")
            self.run.park()

    def find(self, around, title, radius=2):
        """The tile near AROUND whose context menu is titled TITLE (a tree's "Forest", a bush's
        "Bush"), the menu left open; None when none is."""
        run = self.run
        tiles = sorted(((around[0] + dx, around[1] + dy) for dx in range(-radius, radius + 1)
                        for dy in range(-radius, radius + 1)),
                       key=lambda t: abs(t[0] - around[0]) + abs(t[1] - around[1]))
        for tile in tiles:
            rows, mark = self.menu(tile)
            if title in rows:
                return tile, mark
            self.close_menu(rows)
        return None, None

    def item_row(self, header, row):
        """The inventory (I), the item whose popup is headed HEADER, and its row ROW."""
        run = self.run
        mark = run.mark()
        run.key("i")
        run.wait_place("I opened no inventory window", kind="window", text="INVENTORY", since=mark)
        item, lists = run.named_id("GuiId.INVENTORY_ITEM"), (menu_list(run), side_panel(run))
        for _, _, _, (x, y, w, h), _ in run.wait("the inventory shows no items",
                                                 lambda: run.places(kind="button", ident=item, since=mark)):
            popup = run.mark()
            run.click(x + w // 2, y + h // 2, 3)
            rows = run.wait("a right click on an item opened no popup",
                            lambda: [p for p in run.places(kind="row", since=popup) if p[2] not in lists])
            if rows[0][4].lower() == header.lower():
                return run.click_place("the %s's popup has no %s" % (header, row), kind="row", text=row,
                                       owner=rows[0][2], since=popup)
            run.click_place("the %s's popup has no Dismiss" % rows[0][4], kind="row", text="Dismiss", owner=rows[0][2],
                            since=popup)
        run.fail("no item headed %s in the inventory" % header)

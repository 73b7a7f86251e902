"""The story game's steps from the title screen: "New game", "Story", "Begin", the intro's skip
prompt and the character window, where they stand on a W x H window at scale S (their layout
files give the unscaled sizes)."""
CREAM = "232,221,194"
# The game's lines that mark the intro's turns.
FINISHED = r"^Intro finished: STATE_TUTORIAL$"


def even(v):
    return v - v % 2


def light_share(shot, rect):
    """The per cent of the rectangle's pixels in a light colour (windows in every palette)."""
    counts = shot.colours(rect)
    total = sum(counts.values())
    light = sum(n for c, n in counts.items() if sum(c) >= 500)
    return 100 * light // total if total else 0


def begin(run, w, h, s):
    """The title menu after the curtain; "New game", "Story", then "Begin" with the difficulty
    it offers; returns once the letter is being written."""
    menu = (w // 2 - 78 * s, h * 8 // 10 - 116 * s + 5 * s, 156 * s, 116 * s)
    run.wait_share("no title menu", "menu", CREAM, menu, least=40)
    run.click(w // 2, menu[1] + 12 * s + 9 * s)
    gametype = (even((w - 220 * s) // 2), even(h // 3 // 2 + h // 3 - 64 * s) + 40, 220 * s, 128 * s)
    run.wait_share("\"New game\" opened no game-type window", "gametype", CREAM,
                   (gametype[0] + 20, gametype[1] + 40, gametype[2] - 40, 40), least=40)
    run.click(w // 2, gametype[1] + 24 * s + 9 * s)
    difficulty = (even((w - 200 * s) // 2), h * 8 // 10 - 116 * s, 200 * s, 108 * s)
    run.wait_share("\"Story\" opened no difficulty window", "difficulty", CREAM,
                   (difficulty[0] + 20, difficulty[1] + 40, difficulty[2] - 40, 40), least=40)
    run.click(difficulty[0] + 12 * s + 42 * s, difficulty[1] + 82 * s + 9 * s)
    run.park()
    run.wait_line(r"^startNewGame$", "the story did not begin")
    run.wait_line(r"Intro stage 1$", "the letter was not written")


def box_band(w, h, s):
    """A band across the yes/no box (230 units wide, centred, its foot 25 units above the
    window's) that is light while the box stands."""
    bx = even((w - 230 * s) // 2)
    return (bx + 8 * s, h - 25 * s - 20 * s, 214 * s, 5 * s)


def box_yes(w, h, s):
    """The yes/no box's "yes" (80 units wide, 33 units in)."""
    return even((w - 230 * s) // 2) + (33 + 40) * s, h - 25 * s - 13 * s + 9 * s


def box_no(w, h, s):
    """The yes/no box's "no" (80 units wide, 117 units in)."""
    return even((w - 230 * s) // 2) + (115 + 2 + 40) * s, h - 25 * s - 13 * s + 9 * s


def wait_box(run, w, h, s, what):
    band = box_band(w, h, s)
    run.wait_shot(what, lambda shot: light_share(shot, band) >= 60 or "%d%% light" % light_share(shot, band),
                  "prompt")


def creation_rect(w, h, s):
    """The character window: 181 x 260 units, left of the middle."""
    return ((46 if w == 800 else 58) * s, h // 2 - 130 * s, 181 * s, 260 * s)


def create_character(run, w, h, s, name):
    """The open character window: the name typed, Done, and "yes" to the question about the
    skill slots left empty, until the third page begins."""
    creation = creation_rect(w, h, s)
    run.wait_shot("the character window did not open", lambda shot: light_share(
        shot, (creation[0] + 10 * s, creation[1] + 40 * s, 160 * s, 30 * s)) >= 30 or "no window", "creation")
    run.click(creation[0] + 40 * s, creation[1] + 25 * s)
    run.key(*["BackSpace"] * 40)
    run.type(name)
    run.click(creation[0] + (181 // 2) * s, creation[1] + (247 + 9) * s)
    run.park()
    run.click_until(*box_yes(w, h, s), r"Intro stage 10$", "the character was not finished")
    run.park()


def skip_intro(run, w, h, s, name):
    """From the title screen, the intro's short path: the letter finished with Escape, Escape
    again on the finished page and "yes" to skipping to the character, which is made with
    NAME; then, the third and fourth pages finished with Return, Escape and "yes" to skipping
    the rest; returns once the story hands over to the tutorial."""
    begin(run, w, h, s)
    run.key("Escape")
    run.wait_line(r"Intro stage 2$", "Escape did not finish the letter")
    run.key("Escape")
    run.wait_line(r"esc key$", "Escape on a finished page did nothing")
    wait_box(run, w, h, s, "no skip prompt opened on the letter")
    run.click_for(*box_yes(w, h, s), r"button tag = ", "\"yes\" on the first skip prompt was not taken")
    run.park()
    run.wait_line(r"Intro stage 9$", "skipping did not lead to the character")
    if run.lines(r"Intro stage [3-8]$"):
        run.fail("skipping still showed the pages before the character")
    create_character(run, w, h, s, name)
    for stage in (11, 12):
        run.key("Return")
        run.wait_line(r"Intro stage %d$" % stage, "Return did not finish page %d" % (stage - 8))
    asked = run.lines(r"esc key$")
    run.key("Escape")
    run.wait_more(r"esc key$", asked, "Escape after the character did nothing")
    wait_box(run, w, h, s, "no skip prompt opened after the character")
    tags = run.lines(r"button tag = ")
    run.click(*box_yes(w, h, s))
    run.wait_more(r"button tag = ", tags, "\"yes\" on the second skip prompt was not taken")
    run.park()
    run.wait_line(FINISHED, "skipping the rest did not reach the tutorial")
    if run.lines(r"Intro stage 1[3-9]$"):
        run.fail("skipping the rest still showed the storm or the survivors")

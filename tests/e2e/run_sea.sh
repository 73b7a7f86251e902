#!/usr/bin/env bash
# Sails the sea as a player would, at 1280 x 720 and a UI scale, from the title screen.
#   run_sea.sh CASE GAME XCLOSE DATA [SEA_SAVES_FOLDER]
#   CASE voyage1 | voyage2: a small quick game puts the party at sea; the Help menu's sailing
#              overview shows the first sailing tip (Return goes through the three tips); Up and Left held, a second at a time, make
#              way in whatever wind blows (F5 saves the game after each second, until the saved
#              ship has left its tile); the land button logs the ship's entry point and enters
#              the local map with one entry; the sail-out
#              button (101) goes back to sea at the landing tile; M opens the world map and
#              Escape closes it; F5 saves, and F6's "Load game" restores place and heading
#              ("\tShip count: 1"). The digit is the UI scale.
#   CASE ashore: SEA_SAVES_FOLDER holds the sea saves: "Load game" of sea_shore.sav (the party
#              of two aboard its ship lying five tiles south of the fixture island); the land
#              button enters the local map around the ship, with the island's shore in view, and
#              the sail-out button goes back to sea at the landing tile.
#   CASE edge: SEA_SAVES_FOLDER holds the sea saves: "Load game" of sea_edge, the ship sailing
#              south two rows above the world's last row, shows the message box of the turn at
#              the edge. B pauses the fleet and B again lets it sail on.
set -euo pipefail
case_name="$1"; game="$2"; xclose="$3"; data="$4"; sea_saves="${5:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_steps.sh"
begin_run "sea $case_name" '^(SpriteManager)\|^(SoundManager)\|^loadPiece\|^Sector ('

cp -r "$data" "$work/data"
rm -rf "$work/data/savegames"
mkdir -p "$work/data/savegames"
s=2
[ "$case_name" = voyage1 ] && s=1
printf '%s\n' fullscreen=no width=1280 height=720 scale=$s fpslimit=yes lang=en music=no sfx=no \
    notifications=yes welcomeshown=yes viewfollow=yes mousemapscroll=no mouseinvscroll=yes \
    scrollspeed=4 warmcolors=no pal=0 > "$work/data/conf.dat"
w=1280; h=720
# The summer palette's light colour (windows) and the land's green on the local map.
cream="232,221,194"; green="92,155,70"

source "$here/sea_steps.sh"

# The information windows (the sailing tips) stand at the bottom, their middle 74 unscaled
# pixels above the screen's bottom; the message box of the turn at the edge on the middle of
# the screen's bottom third. The light colour covers much of their middle.
tip_rect() { echo "$((w / 2 - 40 * s)) $((h - 79 * s)) $((80 * s)) $((10 * s))"; }
box_rect() { echo "$((w / 2 - 40 * s)) $((h * 5 / 6 - 25 * s)) $((80 * s)) $((10 * s))"; }

# Loads the save NAME through F6's load window: its row (saves in name order), its load button.
load_from_window() { # NAME
    local row restored
    row=$(ls "$work/data/savegames" | grep '\.sav$' | sort | grep -n -x "$1.sav" | cut -d: -f1)
    [ -n "$row" ] || fail "no save $1 to load"
    restored=$(count '^Game restored!$')
    key F6
    wait_for_share loadwnd "$cream" 30 "$sx" "$sy" $((240 * s)) $((196 * s)) 0.1 || fail "F6 opened no load window"
    click_and_wait $((sx + 12 * s + 40)) $((sy + 24 * s + (row - 1) * 13 * s + 6 * s))
    click_and_wait $((sx + (12 + 50) * s)) $((sy + (168 + 9) * s))
    wait_for_more '^Game restored!$' "$restored" "the save $1 was not loaded"
    park_mouse
}

# The local map's sail-out button (101), bottom right: back to sea, at the tile (X, Y) by the
# game saved there.
sail_out_at() { # X Y
    local exits state ships x y
    exits=$(count '^LOGIC::exitExplorationMode$')
    click_and_wait $((w - 18 * s + 17 * s / 2)) $((h - 16 * s + 15 * s / 2))
    wait_for_more '^LOGIC::exitExplorationMode$' "$exits" "the sail-out button did not leave the local map"
    park_mouse
    save_as return
    read -r state ships x y _ <<< "$(sea_of return)"
    [ "$state" = 3 ] && [ "$ships" = 1 ] || fail "not back at sea: state $state, $ships ships"
    [ "$(python3 -c "print(int($x) // 4, int($y) // 4)")" = "$1 $2" ] ||
        fail "back at sea at ($x, $y), not at the landing tile ($1, $2)"
}

start_program "$game"
wait_for_window "Derorariv" "^Mainmenu init$"
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
# The title menu after the curtain: its window in the light colour.
mx=$((w / 2 - 78 * s)); my=$((h * 8 / 10 - 116 * s + 5 * s))
wait_for_share menu "$cream" 40 "$mx" "$my" $((156 * s)) $((116 * s)) 0.25 || fail "no title menu"

case "$case_name" in
voyage1 | voyage2)
    start_quick_game

    # The Help menu's "Sailing overview" shows the first sailing tip; Return goes through it
    # and the two that follow. The Help title is the fourth run of text along the menu bar.
    # (The screen transition into the sea may still cover the bar at first.)
    help_x=-1
    deadline=$((SECONDS + E2E_WAIT)); while before "$deadline"; do
    xwd -silent -id "$win" > "$work/bar.xwd" || fail "screenshot failed"
    help_x=$(python3 - "$work/bar.xwd" "$s" <<'PY'
import struct, sys
from collections import Counter
data = open(sys.argv[1], "rb").read(); s = int(sys.argv[2])
f = struct.unpack(">25I", data[:100])
width, bpp, bpl, order = f[4], f[11], f[12], f[7]
off = f[0] + f[19] * 12; step = bpp // 8
def px(x, y):
    b = data[off + y * bpl + x * step: off + y * bpl + x * step + step]
    return int.from_bytes(b, "little" if order == 0 else "big") & 0xFFFFFF
rows = range(2 * s, 10 * s)
ground = Counter(px(x, y) for y in rows for x in range(width // 2)).most_common(1)[0][0]
inked = [any(px(x, y) != ground for y in rows) for x in range(width // 2)]
runs, start, gap = [], None, 0
for x, ink in enumerate(inked + [False] * (4 * s + 1)):
    if ink:
        if start is None: start = x
        gap = 0; last = x
    elif start is not None:
        gap += 1
        if gap > 4 * s: runs.append((start, last)); start = None
print((runs[3][0] + runs[3][1]) // 2 if len(runs) == 4 else -1)
PY
)
    [ "$help_x" -ge 0 ] && break
    sleep 0.2
    done
    [ "$help_x" -ge 0 ] || fail "the menu bar's Help title was not found"
    # A click a busy game drops is made again, a few seconds apart, until the deadline.
    shown=no
    end=$((SECONDS + E2E_WAIT))
    while [ "$shown" = no ] && before "$end"; do
        click_and_wait "$help_x" 6
        click_and_wait "$help_x" $((21 * s))
        park_mouse
        if E2E_WAIT=5 wait_for_share tip1 "$cream" 50 $(tip_rect) 0.1; then shown=yes; fi
    done
    [ "$shown" = yes ] || fail "the Help menu's sailing overview showed no tip"
    # The next tip opens where the last one stood, a fraction of a second after it closed: a
    # busy machine's screenshots can miss the gap between them, so each tip is known by its
    # own picture (it has settled when two shots agree), and Return has acted once the place
    # shows anything else.
    for tip in 1 2 3; do
        wait_for_share tip$tip "$cream" 50 $(tip_rect) 0.1 || fail "sailing tip $tip did not show"
        settled=no
        deadline=$((SECONDS + E2E_WAIT)); while before "$deadline"; do
            shot tip${tip}_again $(tip_rect)
            cmp -s "$work/tip$tip.txt" "$work/tip${tip}_again.txt" && { settled=yes; break; }
            cp "$work/tip${tip}_again.txt" "$work/tip$tip.txt"
            sleep 0.1
        done
        [ "$settled" = yes ] || fail "sailing tip $tip never came to rest"
        key Return
        closed=no
        deadline=$((SECONDS + E2E_WAIT)); while before "$deadline"; do
            shot gone$tip $(tip_rect)
            if [ "$tip" = 3 ]; then
                [ "$(share_of gone$tip "$cream")" -lt 50 ] && { closed=yes; break; }
            else
                cmp -s "$work/tip$tip.txt" "$work/gone$tip.txt" || { closed=yes; break; }
            fi
            sleep 0.1
        done
        [ "$closed" = yes ] ||
            fail "Return did not close sailing tip $tip: $(head -n 3 "$work/gone$tip.txt" | tr '\n' /)"
    done
    grep -q "sailing_tip" "$work/out.txt" && fail "a sailing tip's text is missing from the strings"

    # The sea panel's land button, bottom right, drawn by the GUI.
    save_as origin
    read -r state ships x0 y0 heading0 _ <<< "$(sea_of origin)"
    [ "$state" = 3 ] && [ "$ships" = 1 ] || fail "the quick game is not at sea: state $state, $ships ships"
    # Up and Left, a second at a time: the ship turns through every heading and makes way.
    moved=no
    for round in $(seq 1 40); do
        xdotool windowfocus "$win" 2>/dev/null || true
        xdotool keydown Up keydown Left
        sleep 1
        xdotool keyup Left keyup Up
        save_as "leg$round"
        read -r _ _ x y heading _ <<< "$(sea_of "leg$round")"
        if python3 -c "import sys; sys.exit(0 if abs($x - $x0) + abs($y - $y0) >= 8 else 1)"; then moved=yes; break; fi
    done
    [ "$moved" = yes ] || fail "the ship made no way: ($x0, $y0) to ($x, $y)"
    python3 -c "import sys; sys.exit(0 if abs($heading - $heading0) > 1 else 1)" || fail "Left did not turn the ship"

    # The land button: the ship's entry point, and the local map with one entry.
    click_and_wait $((w - 61 * s + 32 * s)) $((h - 66 * s + 32 * s)) '^goIntoExplorationMode (1)$'
    entry=$(grep '^entryPoint for ship 0 = (' "$work/out.txt" | tail -n 1)
    [ -n "$entry" ] || fail "no entry point logged on landing"
    ex=$(sed 's/.*(\([0-9]*\), \([0-9]*\))$/\1/' <<< "$entry"); ey=$(sed 's/.*(\([0-9]*\), \([0-9]*\))$/\2/' <<< "$entry")
    park_mouse
    view_w=$((w - 97 * s))
    wait_for_share hud "$cream" $((s + 1)) $((view_w + 4)) 0 $((97 * s - 4)) "$h" 0.1 || fail "no local map's side panel"

    # The sail-out button (101), bottom right: back to sea at the landing tile.
    sail_out_at "$ex" "$ey"

    # M: the world map with the fleet; Escape back to the sea's palette.
    sectors=$(count '^Sector (')
    palettes=$(count '^Changing to pal')
    key m
    wait_for_more '^Sector (' "$sectors" "M did not open the world map"
    key Escape
    wait_for_more '^Changing to pal' $((palettes + 1)) "Escape did not leave the world map"

    # F5, then "Load game" of that save (its name first in the list): place and heading come back.
    save_as 1tern
    read -r _ _ fx fy fheading _ <<< "$(sea_of 1tern)"
    load_from_window 1tern
    tail -n 40 "$work/out.txt" | grep -q $'^\tShip count: 1$' || fail "the load read no ship"
    save_as recheck
    read -r state _ rx ry rheading _ <<< "$(sea_of recheck)"
    [ "$state" = 3 ] || fail "the load did not return to sea"
    [ "$rx $ry $rheading" = "$fx $fy $fheading" ] || fail "loaded at ($rx, $ry) heading $rheading, saved ($fx, $fy) heading $fheading"
    ;;
ashore)
    # "Load game" of sea_shore.sav: the party of two aboard its ship lying south of the island.
    cp "$sea_saves"/sea_shore.sav "$work/data/savegames/"
    load_from_title
    click_and_wait $((w - 61 * s + 32 * s)) $((h - 66 * s + 32 * s)) '^goIntoExplorationMode (1)$'
    entry=$(grep '^entryPoint for ship 0 = (' "$work/out.txt" | tail -n 1)
    [ -n "$entry" ] || fail "no entry point logged on landing"
    ex=$(sed 's/.*(\([0-9]*\), \([0-9]*\))$/\1/' <<< "$entry"); ey=$(sed 's/.*(\([0-9]*\), \([0-9]*\))$/\2/' <<< "$entry")
    park_mouse
    view_w=$((w - 97 * s))
    wait_for_share hud "$cream" $((s + 1)) $((view_w + 4)) 0 $((97 * s - 4)) "$h" 0.1 || fail "no local map's side panel"
    # The local map around the landing: the ship in the middle of the view, the island's shore
    # a few tiles north. (Walking ashore waits for disembarking, which the local map does not
    # offer yet: its context menu's row does nothing.)
    land="none"
    deadline=$((SECONDS + E2E_WAIT)); while before "$deadline"; do
        shot map 0 0 "$w" "$h"
        land=$(python3 "$here/xwdnearest.py" "$work/map.xwd" $((view_w / 2)) $((h / 2)) $((32 * s)) "$green" 6)
        [ "$land" != none ] && break
        sleep 0.1
    done
    [ "$land" != none ] || fail "no land within six tiles of the landing at ($ex, $ey)"

    # The sail-out button (101): back to sea at the landing tile.
    sail_out_at "$ex" "$ey"
    ;;
edge)
    cp "$sea_saves"/sea_edge.sav "$work/data/savegames/"
    load_from_title
    # The message box of the turn at the edge, in the screen's bottom third.
    wait_for_share edgebox "$cream" 50 $(box_rect) 0.1 ||
        fail "no message box at the map's edge"
    # Its dismiss button closes it.
    click_and_wait $((w / 2)) $((h * 5 / 6 + 30 * s))
    park_mouse
    wait_for_share nobox "$cream" "<50" $(box_rect) 0.1 || fail "the message box stayed"
    # B: the binoculars pause the fleet; two saves in a row find the ship where it was. B again,
    # and it sails on.
    key b
    save_as p1
    save_as p2
    read -r _ _ x1 y1 _ <<< "$(sea_of p1)"
    read -r _ _ x2 y2 _ <<< "$(sea_of p2)"
    [ "$x1 $y1" = "$x2 $y2" ] || fail "the fleet sailed on in the binoculars view: ($x1, $y1) then ($x2, $y2)"
    key b
    moved=no
    for round in $(seq 1 20); do
        save_as "q$round"
        read -r _ _ x y _ <<< "$(sea_of "q$round")"
        [ "$x $y" != "$x2 $y2" ] && { moved=yes; break; }
    done
    [ "$moved" = yes ] || fail "B again did not let the fleet sail on from ($x2, $y2)"
    ;;
*)
    fail "unknown case"
    ;;
esac
close_window
echo "PASS (sea $case_name)"

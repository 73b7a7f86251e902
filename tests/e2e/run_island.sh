#!/usr/bin/env bash
# The island case not yet moved to a case file over e2elib.py and island.py (cases/): the save
# opened from the title screen's "Load game" as a player would, at 1280 x 720 and scale 2.
#   run_island.sh village GAME XCLOSE DATA ISLAND_SAVE
#   The village on the island's west side is out of the members' sight at first; a walk toward
#   it brings it into sight, and its discovery is announced once, also when the member walks
#   away and back. A member has three moves a turn, so the turn is ended after each walk.
set -euo pipefail
case_name="$1"; game="$2"; xclose="$3"; data="$4"; island="$5"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_steps.sh"
begin_run "island $case_name" '^(SpriteManager)\|^(SoundManager)'
[ "$case_name" = village ] || fail "unknown case"

cp -r "$data" "$work/data"
rm -rf "$work/data/savegames"
mkdir -p "$work/data/savegames"
cp "$island" "$work/data/savegames/$(basename "$island")"
s=2
printf '%s\n' fullscreen=no width=1280 height=720 scale=$s fpslimit=yes lang=en music=no sfx=no \
    notifications=yes welcomeshown=yes viewfollow=yes mousemapscroll=no mouseinvscroll=yes \
    scrollspeed=4 warmcolors=no pal=0 > "$work/data/conf.dat"
w=1280; h=720
# The summer palette: the menus' light colour, the sea's blue, the land's green.
cream="232,221,194"; blue="74,101,134"; green="92,155,70"
# The view: the window less the HUD's side panel (97 unscaled pixels), centred on the selected
# member's tile.
view_w=$((w - 97 * s))
tile=$((32 * s))
mx=$((view_w / 2)); my=$((h / 2))

shot() { # NAME [X Y W H]: colour counts of the window or of a rectangle of it
    xwd -silent -id "$win" > "$work/$1.xwd" || fail "screenshot failed"
    python3 "$here/xwdstats.py" "$work/$1.xwd" "${@:2}" > "$work/$1.txt"
}
grab() { # NAME: the window's screenshot only
    xwd -silent -id "$win" > "$work/$1.xwd" || fail "screenshot failed"
}
share_of() { # NAME R,G,B
    awk -v c="$2" 'NR == 1 {next} {total += $2} $1 == c {n = $2} END {print total ? int(100 * n / total) : 0}' "$work/$1.txt"
}
count_of() { # NAME R,G,B: how many pixels have the colour
    awk -v c="$2" 'NR > 1 && $1 == c {n = $2} END {print n + 0}' "$work/$1.txt"
}
# Pixels of the rectangle that differ between two screenshots.
changed() { # A B X Y W H
    python3 "$here/xwddiff.py" "$work/$1.xwd" "$work/$2.xwd" "${@:3}"
}
# How far the land moved on screen between two screenshots of the map: "DX DY".
moved() { # A B
    python3 "$here/xwdshift.py" "$work/$1.xwd" "$work/$2.xwd" 0 $((16 * s)) "$view_w" $((h - 16 * s))
}
# The rectangle of the tile DX, DY tiles from the one in the view's middle (the selected
# member's, or its ship's, as the save is loaded).
tile_rect() { echo "$((mx + $1 * tile - tile / 2)) $((my + $2 * tile - tile / 2)) $tile $tile"; }
# The tile whose centre is (X, Y) on screen, with the member's sprite standing on its centre.
member_rect() { echo "$(($1 - tile / 2)) $(($2 - tile)) $tile $tile"; }
# The mouse rests over the HUD, away from the map, before a screenshot of the map.
park_mouse() { xdotool mousemove --window "$win" $((w - 40)) $((h / 2)); sleep 0.3; }
# Waits until more than 200 pixels of the rectangle differ from the screenshot BEFORE; leaves
# the screenshot in NAME. Status 1 when that never happens.
wait_for_change() { # BEFORE NAME X Y W H
    # The first screenshot at once: on a busy machine the waiting tool may start late.
    grab "$2"
    [ "$(changed "$1" "$2" "${@:3}")" -gt 200 ] && return 0
    python3 "$here/xwddiff.py" --until-changed "$win" "$work/$1.xwd" "$work/$2.xwd" "${@:3}"
}
# Takes the screenshot NAME of the rectangle again and again, PAUSE seconds apart (0.1 unless
# given; TRIES is no longer used: every wait lasts up to E2E_WAIT seconds), until MEASURE of
# COLOUR in it (share_of: per cent of its pixels; count_of: pixels) passes TEST: "N" N or more,
# "<N" below N. Status 1 when it never does; the last screenshot stays in NAME.
wait_for_colour_measure() { # MEASURE NAME COLOUR TEST X Y W H [TRIES [PAUSE]]
    local value end=$((SECONDS + E2E_WAIT))
    while before "$end"; do
        shot "$2" "$5" "$6" "$7" "$8"
        value=$("$1" "$2" "$3")
        case $4 in
        "<"*) [ "$value" -lt "${4#<}" ] && return 0 ;;
        *) [ "$value" -ge "$4" ] && return 0 ;;
        esac
        sleep "${10:-0.1}"
    done
    return 1
}
wait_for_share() { wait_for_colour_measure share_of "$@"; } # NAME COLOUR TEST X Y W H [TRIES [PAUSE]]
wait_for_count() { wait_for_colour_measure count_of "$@"; } # NAME COLOUR TEST X Y W H [TRIES [PAUSE]]
# Screenshots (NAME) again and again, PAUSE seconds apart (0.1 unless given; TRIES is no longer
# used: every wait lasts up to E2E_WAIT seconds), until the number of pixels of the rectangle
# that differ from the screenshot BEFORE passes TEST: "N" N or more, "<N" below N (at scale 1 a
# digit or a member's sprite is a few dozen). Status 1 when it never does.
wait_for_pixels() { # BEFORE NAME TEST X Y W H [TRIES [PAUSE]]
    local value end=$((SECONDS + E2E_WAIT))
    while before "$end"; do
        grab "$2"
        value=$(changed "$1" "$2" "$4" "$5" "$6" "$7")
        case $3 in
        "<"*) [ "$value" -lt "${3#<}" ] && return 0 ;;
        *) [ "$value" -ge "$3" ] && return 0 ;;
        esac
        sleep "${9:-0.1}"
    done
    return 1
}
# Waits until two screenshots in a row, 0.2 s apart, agree about the rectangle; leaves the
# last in NAME. Status 1 when it never holds still.
wait_for_rest() { # NAME X Y W H
    python3 "$here/xwddiff.py" --settle "$win" "$work/$1.xwd" "${@:2}"
}

# Ends the turn at once (Shift held over the end-turn button, so the selected member stays
# selected) and waits for every member's new turn.
end_turn() {
    local turns
    turns=$(grep -c '^Energy used on this turn' "$work/out.txt" || true)
    # Shift stays down until the turn has ended: a busy game may take the click late.
    xdotool keydown shift
    click_and_wait $((w - 96 * s + 77 * s / 2)) $((h - 16 * s + 15 * s / 2))
    wait_for_more '^Energy used on this turn' $((turns + 1)) "the turn did not end"
    xdotool keyup shift
    park_mouse
}
start_program "$game"
wait_for_window "Derorariv" "^Mainmenu init$"
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"

# The title menu after the curtain: its window in the light colour.
nx=$((w / 2 - 78 * s)); ny=$((h * 8 / 10 - 116 * s + 5 * s))
wait_for_share menu "$cream" 40 "$nx" "$ny" $((156 * s)) $((116 * s)) 60 0.25 || fail "no title menu"

# "Load game" opens the load window with the one save; its row, then its load button.
click_and_wait $((w / 2)) $((ny + 35 * s + 19 * s / 2))
lx=$(((w - 240 * s) / 2)); ly=$(((h - 196 * s) / 2))
wait_for_share loadwnd "$cream" 30 "$lx" "$ly" $((240 * s)) $((196 * s)) ||
    fail "the load window did not open: $(head -n 4 "$work/loadwnd.txt")"
click_and_wait $((lx + 12 * s + 40)) $((ly + 24 * s + 6 * s))
click_and_wait $((lx + (12 + 50) * s)) $((ly + (168 + 9) * s)) '^Game restored!$'
grep -q '^Save file version: 12 Current: 12$' "$work/out.txt" || fail "the save was not read"
park_mouse

# The local map's HUD: the side panel in its colours, and the sea and the island's land in the
# view.
wait_for_share hud "$cream" $((s + 1)) $((view_w + 4)) 0 $((97 * s - 4)) "$h" || fail "no side panel: $(head -n 4 "$work/hud.txt")"
end=$((SECONDS + E2E_WAIT))
while before "$end"; do
    shot map 0 $((16 * s)) "$view_w" $((h - 16 * s))
    [ "$(share_of map "$blue")" -ge 5 ] && [ "$(share_of map "$green")" -ge 10 ] && break
    sleep 0.1
done
[ "$(share_of map "$blue")" -ge 5 ] || fail "no sea in the view: $(head -n 5 "$work/map.txt")"

# Each member has three moves a turn: the turn is ended after each walk.
# Walks the selected member to the tile centred at screen (X, Y), over as many turns as
# the walk needs (two at most here), and waits until it stands there. The view follows
# the member, so it ends in the middle of the view again: the picture there changes while
# the view scrolls, then holds still.
# The lower half of the member's tile in the view's middle, below the marker that bobs over
# the selected member: still once the member stands.
feet="$((mx - tile / 2)) $((my - tile / 2)) $tile $((tile / 2))"
walk_to() { # X Y
    park_mouse
    grab before_walk
    click_and_wait "$1" "$2" 'Path consists of'
    park_mouse
    wait_for_change before_walk walked $(member_rect "$mx" "$my") ||
        fail "the member did not set off toward ($1, $2)"
    wait_for_rest walked $feet || fail "the member did not stop walking toward ($1, $2)"
    # Out of moves halfway, the member walks on in the next turn.
    end_turn
    wait_for_rest walked $feet || fail "the member did not stop walking toward ($1, $2)"
}
# The village at tile (121, 128), five tiles west and one south of the selected member.
found='^Discovered a village at tile (121, 128)$'
grep -q "$found" "$work/out.txt" && fail "the village was announced before anyone came near it"
# Next to it: tile (122, 128), four steps away; the walk goes around the tree at (122, 127).
walk_to $((mx - 4 * tile)) $((my + tile))
wait_for_line "$found" "the village did not come into sight on the walk"
# Two tiles east and back beside it: it stays announced once. Each walk starts
# from the middle of the view, where the member stands.
walk_to $((mx + 2 * tile)) "$my"
walk_to $((mx - 2 * tile)) "$my"
[ "$(grep -c "$found" "$work/out.txt")" = 1 ] || fail "the village was announced more than once"
[ "$(grep -c '^Discovered a ' "$work/out.txt")" = 1 ] || fail "another sight was announced"

close_window
echo "island $case_name: ok"

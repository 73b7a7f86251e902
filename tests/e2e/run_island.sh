#!/usr/bin/env bash
# Opens the fixture island's save from the title screen's "Load game" as a player would, at
# 1280 x 720 and scale 2, and plays on the local map.
#   run_island.sh CASE GAME XCLOSE DATA ISLAND_SAVE
#   CASE load: the save opens onto the local map: the HUD with the selected member's panel
#              and the sea in the view.
#   CASE walk: also the island itself (sea, shore, land and trees around the members), a
#              click on land three tiles south of the selected member walks it there step by
#              step along a found path, and a click on the sea is refused: no path, no move.
#              The view stays where it is ("viewfollow" off).
#   CASE camera: the view follows the member walking three tiles south, holding W scrolls it
#              up and the mouse resting on the window's left edge scrolls it left.
#   CASE village: the village on the island's west side is out of the members' sight at first;
#              a walk toward it brings it into sight, and its discovery is announced once,
#              also when the member walks away and back. A member has three moves a turn, so
#              the turn is ended after each walk.
#   CASE cave: ISLAND_SAVE is the island's second save, the first member in the cave beneath
#              the clearing: the cave level is drawn in the caves' palette, the floor lit in the
#              diamond around the member and dimmed on its rim, the rock around it dark.
#   CASE battle: with ISLAND_SAVE the bear save (a bear diagonally beside the selected member)
#              and the music on: the member's actions are listed in the side panel; a right
#              click on the free tile south of the member opens the context menu above the
#              pointer and its first row, "Move to", walks the member there; a right click on
#              the bear's tile and its last row, "Attack", starts the battle music; the bear
#              strikes back (the member's health bar shrinks), damage texts float over the
#              fighters, and attacks go on until one of them dies and the music stops.
#   CASE rain: ISLAND_SAVE holds a shower at full strength, with the sound on: drops fall across
#              the whole view and move from one screenshot to the next, and the rain's loop
#              plays throughout (the audio library writes what it plays to a wave file).
#   CASE worldmap: M opens the world map centred on the selected member: the map's paper and
#              the island read from the sector images ("Sector (x, y)" lines) in the map's
#              own palette; holding D and a drag move it, key 3 zooms out; Escape returns to
#              the local map with its sea and palette.
#   CASE winter: ISLAND_SAVE is the island in winter with a snow shower and an empty ship of
#              the party on the sea: flakes fall across the view, and the ship lies in the ice
#              without its wave and without bobbing.
#   CASE camp: ISLAND_SAVE has the selected member in a campsite with a hut, its fire lit and
#              its last firewood, a shower under way: the fire flickers and smokes; the end of
#              the turn burns the wood, the fire goes out with a note, and fire and smoke stop.
#   CASE ship: ISLAND_SAVE has the selected member aboard a ship off the west shore, a temple
#              and the village ashore nearby: temple and village stand on their tiles, the ship
#              bobs with its flags waving, and a click on the sea sails it there with a wake.
#   CASE objects: ISLAND_SAVE has the selected member, thirsty and hungry, in a burning
#              campsite stocked with a tent, a knife, berries, water and wood, and the party's
#              ship with cargo nearby, in a shower: the calendar and the action line show; the
#              campsite's title row in the context menu opens its view (the fire flickering, its
#              smoke rising, the storage's grid); a click on an item names it and its amount;
#              the tent's popup offers another action than the knife's, whose "Pick up" moves it
#              into the pack; the end of the turn brings the drink and eat notifications, the
#              next turn on the calendar, the berries eaten up and less water; Escape returns to
#              the map; the ship's title row opens its deck, with rain on the water.
#   CASE spiders: ISLAND_SAVE is the cave save: the member walks the cave floor, the view
#              following it, and meets spiders; once the view is scrolled away from the cave,
#              they are removed ("remove spider ..").
#   CASE examine: ISLAND_SAVE is the eye save (a guardian eye south of the selected member, a
#              town and a beached ship), with the sound on, and DECODER (sound_to_wav) as the
#              sixth argument: M shows the world map centred on the member with the coast, the
#              town's icon and name and the member's and the ship's icons; the context menu's
#              Examine row on the eye opens its window with a glyph and "?", the first time with
#              the new-symbol jingle (found in what the audio library's file writer recorded)
#              and its message, the second time the same glyph without either.
#   CASE pack: ISLAND_SAVE is the pack save (the selected member 0.1 short of a level, with
#              1.2 units of berries, a flask, herbs and a great sword held in the left hand): I
#              opens the inventory window with the items in the grid's first cells, the sword in
#              the left hand and its greyed copy in the right, and the free and total capacity;
#              the berries dragged onto the first quick slot show there;
#              a right click on the berries opens their popup, whose Eat row opens the eat
#              window; one "-" and Eat eat half a unit and leave 0.7; I closes the window; the
#              action bar's Rest row opens the rest window, "+" twice and Rest rest 3 turns;
#              the bush south-east of the member: its context menu's title row opens the
#              inspection window pinned over it, which moves with the map as S scrolls the
#              view, and a right click on the map closes it;
#              the next member's Train skill row opens the add-skill window, whose Train button
#              starts training its first skill.
#   CASE pack_scale1: the same at scale 1.
#   CASE berries: ISLAND_SAVE is the pack save again: the bush's inspection window, opened from
#              beside it, answers its take button with a message only; the menu's "Move to"
#              walks the member onto the bush, where the window's take button opens the
#              pick-up window and Take takes all the berries. Their experience lifts the member
#              to level 2: the level under the view changes and the level-up window opens;
#              Done with the points left brings a message and changes nothing, "+" twice on
#              strength gives them, and Done closes the window with strength raised in the side
#              panel's stats tab.
#   CASE berries_scale1: the same at scale 1.
#   CASE fish: ISLAND_SAVE is the fish save (the selected member between a campsite west of
#              him, nobody inside, holding raw fish and a tent, and a felled tree east of him):
#              the tree's title row opens its inspection window over it with its wood and bark,
#              and a right click on the map closes it; the campsite's title row opens its view,
#              I the inventory window beside it; the fish dragged from the storage onto the
#              empty pack opens the item pick-up window at its place, with name, amounts and
#              buttons; "+" twice and its take button take one unit: the window closes, the fish
#              shows in the pack's grid and the storage keeps two units.
#   CASE fish_scale1: the same at scale 1.
set -euo pipefail
case_name="$1"; game="$2"; xclose="$3"; data="$4"; island="$5"; decoder="${6:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_steps.sh"
begin_run "island $case_name" '^(SpriteManager)\|^(SoundManager)'

cp -r "$data" "$work/data"
rm -rf "$work/data/savegames"
mkdir -p "$work/data/savegames"
cp "$island" "$work/data/savegames/$(basename "$island")"
follow=yes; edge=no; music=no
[ "$case_name" = walk ] && follow=no
[ "$case_name" = camera ] && edge=yes
# The battle's music is watched through the game's lines; the view stays where it is, so the
# member's and the bear's tiles keep their places on screen.
[ "$case_name" = battle ] && { follow=no; music=yes; }
# The ship's and the eye's views stay put: the ship sails across it, the world map and the
# examine window are found at computed places. The spiders' view follows the walking member,
# so each walk starts from the view's middle; it is scrolled away from them by hand.
case "$case_name" in ship | examine) follow=no ;; esac
# The berries' view stays put: the member walks onto the bush beside it, and the bush's
# windows are found at computed places.
case "$case_name" in berries | berries_scale1) follow=no ;; esac
sfx=no
if [ "$case_name" = rain ]; then
    # The rain is heard through the audio library's file writer, in one channel at the rate of
    # the rain's own file, so that its loop comes out sample for sample.
    sfx=yes
    rain_wav="$work/data/sfx/rain.wav"
    rate=$(python3 -c 'import sys, wave; print(wave.open(sys.argv[1]).getframerate())' "$rain_wav")
    printf '%s\n' '[general]' 'drivers = wave' "frequency = $rate" 'channels = mono' 'sample-type = int16' \
        'output-limiter = false' 'dither = false' '[wave]' "file = $work/sound.wav" > "$work/alsoft.conf"
    export ALSOFT_DRIVERS=wave ALSOFT_CONF="$work/alsoft.conf"
fi
if [ "$case_name" = examine ]; then
    # The jingle is heard through the audio library's file writer, in one channel at the rate
    # of the jingle's own file, so that its samples come out as they are.
    sfx=yes
    jingle="$work/jingle.wav"
    read -r rate _ jingle_frames <<< "$("$decoder" "$work/data/music/newsymbol.ogg" "$jingle")" ||
        fail "the jingle could not be decoded"
    printf '%s\n' '[general]' 'drivers = wave' "frequency = $rate" 'channels = mono' 'sample-type = int16' \
        'output-limiter = false' 'dither = false' '[wave]' "file = $work/sound.wav" > "$work/alsoft.conf"
    export ALSOFT_DRIVERS=wave ALSOFT_CONF="$work/alsoft.conf"
fi
# The pack's, the berries' and the fish's cases run at scale 1 as well.
s=2
case "$case_name" in pack_scale1 | berries_scale1 | fish_scale1) s=1 ;; esac
printf '%s\n' fullscreen=no width=1280 height=720 scale=$s fpslimit=yes lang=en music=$music sfx=$sfx \
    notifications=yes welcomeshown=yes viewfollow=$follow mousemapscroll=$edge mouseinvscroll=yes \
    scrollspeed=4 warmcolors=no pal=0 > "$work/data/conf.dat"
w=1280; h=720
# The summer palette: the menus' light colour, the sea's blue, the land's green, the darkest.
cream="232,221,194"; blue="74,101,134"; green="92,155,70"; dark="44,40,36"
# The caves' palette: its light colour, the cave floor's, the darkest (rock and covered floor).
cave_light="190,185,125"; cave_floor="138,83,50"; cave_dark="36,33,30"
# The winter palette: its light colour (the menus'), the snowflakes' grey, the middle grey,
# the darkest.
winter_light="206,207,203"; snow="179,181,180"; ice_grey="145,148,151"; winter_dark="66,64,60"
# The view: the window less the HUD's side panel (97 unscaled pixels).
view_w=$((w - 97 * s))
# The view is centred on the selected member's tile; the members stand at tiles (126, 127) and
# (128, 127), the island's middle at (128, 128), its shore 7 tiles out.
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
# Takes the screenshot NAME of the rectangle again and again, PAUSE seconds apart for up to
# TRIES tries (50 and 0.1 unless given), until MEASURE of COLOUR in it (share_of: per cent of
# its pixels; count_of: pixels) passes TEST: "N" N or more, "<N" below N. Status 1 when it never
# does; the last screenshot stays in NAME.
wait_for_colour_measure() { # MEASURE NAME COLOUR TEST X Y W H [TRIES [PAUSE]]
    local value _
    for _ in $(seq 1 "${9:-50}"); do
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
# Screenshots (NAME) again and again, PAUSE seconds apart for up to TRIES tries (100 and 0.1
# unless given), until the number of pixels of the rectangle that differ from the screenshot
# BEFORE passes TEST: "N" N or more, "<N" below N (at scale 1 a digit or a member's sprite is a
# few dozen). Status 1 when it never does.
wait_for_pixels() { # BEFORE NAME TEST X Y W H [TRIES [PAUSE]]
    local value _
    for _ in $(seq 1 "${8:-100}"); do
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
# Ink: the pixels of a counted rectangle other than its most common colour.
ink_of() { # NAME
    awk 'NR == 2 {top = $2} NR > 1 {total += $2} END {print total - top}' "$work/$1.txt"
}
# The icon (16 unscaled pixels) of item I in the inventory window's grid, with the window's
# corner at (ix, iy): the grid at (8, 56), 17-unit cells six a row, each icon 2 units inside.
inventory_cell() { # I
    echo "$((ix + 8 * s + 17 * s * ($1 % 6) + 2 * s)) $((iy + 56 * s + 17 * s * ($1 / 6) + 2 * s)) $((16 * s)) $((16 * s))"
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
# Watches the view for SECONDS and checks that pixels of COLOUR fall across all of it: in four
# bands across the view, one in the middle of each quarter from top to bottom, MIN or more
# pixels of the colour are new since the screenshot before in three screenshots at least. A
# steady shower keeps its count level while it falls; the picture without it has pixels of the
# colour too, but few of them move (a ship's flag and wake, the sea's ripples: up to about 40
# per unscaled band). A thunder flash covers the view for one frame, so it may make one
# screenshot and the next look moved.
falls_across() { # WHAT COLOUR SECONDS MIN
    local quarter=$(( (h - 32 * s) / 4 )) band=$((24 * s)) rects="" i
    for i in 0 1 2 3; do rects="$rects $2 0 $((16 * s + i * quarter + (quarter - band) / 2)) $view_w $band"; done
    # shellcheck disable=SC2086
    python3 "$here/xwdwatch.py" --moved "$win" "$3" "$work/out.txt" '(?!)' $rects > "$work/fall.txt"
    awk -v min="$4" '$1 != "matched" {
            shots++
            if (shots > 1) for (i = 1; i <= 4; i++) if ($i >= min) fell[i]++
        }
        END {
            if (shots < 4) exit 1
            for (i = 1; i <= 4; i++) if (fell[i] < 3) exit 1
        }' "$work/fall.txt" ||
        fail "no $1 falls across the view (per screenshot, the $2 pixels of four bands new since the one before, top to bottom): $(tr '\n' '/' < "$work/fall.txt")"
}

# The context menu: a row is (13 - s) unscaled pixels high.
rows=$(( (13 - s) * s ))
# Opens the context menu with a right click at (X, Y) and waits for its window above the
# pointer, found as the wide part of the screen there that changed (the arrow under it and
# the bobbing marker over the member are narrow); sets menu_x, menu_y, menu_w, menu_h (the
# window) and menu_rows (its rows, the header counted).
open_menu() { # X Y
    xdotool mousemove --window "$win" "$1" "$2"
    sleep 0.3
    grab menu_before
    local asked box=none
    asked=$(grep -c '^populateContextSensitiveActionMenu$' "$work/out.txt" || true)
    xdotool click 3
    wait_for_more '^populateContextSensitiveActionMenu$' "$asked" "a right click at ($1, $2) opened no menu"
    for _ in $(seq 1 30); do
        sleep 0.1
        grab menu_after
        box=$(changed menu_before menu_after $(($1 - 200)) $(($2 - 300)) 400 $((300 + 8 * s)) --box $((40 * s)))
        [ "$box" != none ] && break
    done
    [ "$box" != none ] || fail "no menu window appeared near the pointer at ($1, $2)"
    read -r menu_x menu_y menu_w menu_h <<< "$box"
    # The window is 13 unscaled pixels taller than its list of rows.
    menu_rows=$(( (menu_h - 13 * s) / rows ))
}
# Clicks row ROW (0 the header) of the open menu and checks that the game carried out the
# entry ID.
choose_row() { # ROW ID
    local done_before chosen
    done_before=$(grep -c '^handleContextAction = ' "$work/out.txt" || true)
    click_and_wait $((menu_x + menu_w / 2)) $((menu_y + 6 * s + $1 * rows + rows / 2))
    wait_for_more '^handleContextAction = ' "$done_before" "row $1 of the menu ($menu_rows rows) was not carried out"
    chosen=$(grep '^handleContextAction = ' "$work/out.txt" | tail -n 1)
    [ "$chosen" = "handleContextAction = $2" ] || fail "row $1 carried out [$chosen], not entry $2"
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
sleep 0.5
shot loadwnd "$lx" "$ly" $((240 * s)) $((196 * s))
[ "$(share_of loadwnd "$cream")" -ge 30 ] || fail "the load window did not open"
click_and_wait $((lx + 12 * s + 40)) $((ly + 24 * s + 6 * s))
click_and_wait $((lx + (12 + 50) * s)) $((ly + (168 + 9) * s)) '^Game restored!$'
grep -q '^Save file version: 12 Current: 12$' "$work/out.txt" || fail "the save was not read"
park_mouse

# The local map's HUD: the side panel in its colours (the cave's palette has a light colour of
# its own), and the sea in the view.
# At scale 1 the panel's light texts and frames take a smaller share of it.
light=$cream
case "$case_name" in cave | spiders) light=$cave_light ;; winter) light=$winter_light ;; esac
wait_for_share hud "$light" $((s + 1)) $((view_w + 4)) 0 $((97 * s - 4)) "$h" || fail "no side panel: $(head -n 4 "$work/hud.txt")"
if [ "$case_name" = cave ]; then
    # The cave floor east of the member, in its light, once the sectors are in.
    wait_for_share east "$cave_floor" 75 $(tile_rect 1 0) || true
    # The member lights the diamond of radius 2 around its tile: the floor one step away is
    # lit, the floor two steps away (the diamond's rim) dimmed. The second member, on the
    # surface above, lights the floor beneath it as well, east of the first; the light of the
    # one in the cave comes first, so the rim keeps its dimmed look.
    for at in "1 0" "0 1"; do
        shot lit $(tile_rect $at)
        [ "$(share_of lit "$cave_floor")" -ge 75 ] || fail "the floor beside the member is not lit ($at): $(head -n 4 "$work/lit.txt")"
    done
    for at in "1 1" "0 2"; do
        shot rim $(tile_rect $at)
        floor_share=$(share_of rim "$cave_floor")
        [ "$floor_share" -ge 25 ] && [ "$floor_share" -le 60 ] && [ "$(share_of rim "$cave_dark")" -ge 35 ] ||
            fail "the rim of the lit diamond is not dimmed ($at): $(head -n 4 "$work/rim.txt")"
    done
    # West of the cave's floor, out of every light: dark rock only.
    shot rock 0 $((16 * s)) $((mx - 7 * tile / 2)) $((h - 40 * s))
    [ "$(share_of rock "$cave_dark")" -ge 90 ] || fail "the rock around the cave is not dark: $(head -n 4 "$work/rock.txt")"
elif [ "$case_name" != spiders ] && [ "$case_name" != winter ]; then
    # In the walk the island's land must have come in too.
    want_green=0; [ "$case_name" != load ] && want_green=10
    for _ in $(seq 1 50); do
        shot map 0 $((16 * s)) "$view_w" $((h - 16 * s))
        [ "$(share_of map "$blue")" -ge 5 ] && [ "$(share_of map "$green")" -ge "$want_green" ] && break
        sleep 0.1
    done
    [ "$(share_of map "$blue")" -ge 5 ] || fail "no sea in the view: $(head -n 5 "$work/map.txt")"
fi

if [ "$case_name" = walk ]; then
    # The island around the members: sea and land both fill a good share of the view, and the
    # trees draw their dark outlines over the land.
    [ "$(share_of map "$green")" -ge 10 ] || fail "no land in the view: $(head -n 5 "$work/map.txt")"
    [ "$(share_of map "$blue")" -ge 10 ] || fail "too little sea in the view: $(head -n 5 "$work/map.txt")"
    grep -q '^loadPiece (1, 1)$' "$work/out.txt" || fail "the sectors of the view were not loaded"

    # Three tiles south: a free tile of the clearing around the landing.
    tx=$mx; ty=$((my + 3 * tile))
    cp "$work/map.xwd" "$work/before.xwd"
    click_and_wait "$tx" "$ty" 'Path consists of'
    grep -q $'^\tPath consists of 3 nodes$' "$work/out.txt" || fail "not a three-step path"
    park_mouse
    # On the way: the member has left its tile and not yet reached the target.
    wait_for_change before during $(member_rect "$mx" "$my") || fail "the member did not leave its tile"
    wait_for_change before after $(member_rect "$tx" "$ty") || fail "the member did not arrive"
    # Standing: two screenshots in a row agree about the target tile.
    wait_for_rest after $(member_rect "$tx" "$ty") || true
    [ "$(changed during after $(member_rect "$tx" "$ty"))" -gt 200 ] || fail "the member arrived at once, not step by step"

    # The sea seven tiles west of the member: refused, no path is searched and nobody moves.
    # Orders are carried out in turn, so the land click after it proves the sea's was dropped:
    # its path is the only new one.
    paths=$(grep -c 'Path consists of' "$work/out.txt")
    click_and_wait $((mx - 7 * tile)) "$my"
    park_mouse
    grab water
    [ "$(changed after water $(member_rect "$tx" "$ty"))" -lt 50 ] || fail "the member moved after a click on the sea"
    click_and_wait "$mx" "$my" 'Path consists of'
    [ "$(grep -c 'Path consists of' "$work/out.txt")" = $((paths + 1)) ] || fail "a click on the sea started a move"
fi

if [ "$case_name" = village ]; then
    # Each member has three moves a turn: the turn is ended after each walk.
    # Walks the selected member to the tile centred at screen (X, Y), over as many turns as
    # the walk needs (two at most here), and waits until it stands there. The view follows
    # the member, so it ends in the middle of the view again: the picture there changes while
    # the view scrolls, then holds still.
    walk_to() { # X Y
        park_mouse
        grab before_walk
        click_and_wait "$1" "$2" 'Path consists of'
        park_mouse
        wait_for_change before_walk walked $(member_rect "$mx" "$my") ||
            fail "the member did not set off toward ($1, $2)"
        wait_for_rest walked $(member_rect "$mx" "$my") || fail "the member did not stop walking toward ($1, $2)"
        # Out of moves halfway, the member walks on in the next turn.
        end_turn
        wait_for_rest walked $(member_rect "$mx" "$my") || fail "the member did not stop walking toward ($1, $2)"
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
fi

if [ "$case_name" = camera ]; then
    [ "$(share_of map "$green")" -ge 10 ] || fail "no land in the view: $(head -n 5 "$work/map.txt")"
    map_rect="0 $((16 * s)) $view_w $((h - 16 * s))"
    # Waits until the view rests: two screenshots in a row show the map in the same place.
    # Leaves the last one in NAME.
    settle() { # NAME
        python3 "$here/xwdshift.py" --settle "$win" "$work/$1.xwd" $map_rect || fail "the view never came to rest"
    }
    # Waits until the map has moved against the screenshot BEFORE.
    wait_for_motion() { # BEFORE WHAT
        python3 "$here/xwdshift.py" --until-moved "$win" "$work/$1.xwd" $map_rect > /dev/null || fail "$2"
    }

    # The view follows the member three tiles south: the land moves up by three tiles. The
    # walk reports its steps' movement but for the snap onto each tile's centre, under half a
    # pixel a step, and the view's position is truncated, so it may end up to three pixels short.
    settle rest
    click_and_wait "$mx" $((my + 3 * tile)) 'Path consists of'
    park_mouse
    followed=""
    for _ in $(seq 1 50); do
        settle walked
        read -r dx dy <<< "$(moved rest walked)"
        [ "$dx" = 0 ] && [ $((dy + 3 * tile)) -ge -3 ] && [ $((dy + 3 * tile)) -le 3 ] && { followed=yes; break; }
    done
    [ -n "$followed" ] || fail "the view did not follow the member: the land moved by $dx $dy"

    # Holding W scrolls the view up: the land moves down, not sideways.
    xdotool keydown w
    wait_for_motion walked "holding W did not scroll the view"
    xdotool keyup w
    settle keyed
    read -r dx dy <<< "$(moved walked keyed)"
    [ "$dx" = 0 ] && [ "$dy" -gt 0 ] || fail "holding W moved the land by $dx $dy"

    # The mouse resting on the left edge scrolls the view left: the land moves right.
    xdotool mousemove --window "$win" 0 $((h / 2))
    wait_for_motion keyed "the mouse on the left edge did not scroll the view"
    park_mouse
    settle edged
    read -r dx dy <<< "$(moved keyed edged)"
    [ "$dx" -gt 0 ] && [ "$dy" = 0 ] || fail "the mouse on the left edge moved the land by $dx $dy"
fi

if [ "$case_name" = battle ]; then
    [ "$(share_of map "$green")" -ge 10 ] || fail "no land in the view: $(head -n 5 "$work/map.txt")"
    # The tile south of the member is free; the bear stands west of it, diagonally beside the
    # member.
    fx=$mx; fy=$((my + tile))
    bx=$((mx - tile)); by=$((my + tile))
    # The side panel (at its column, 30 unscaled pixels down): the health bar and the list of
    # the member's actions, the actions tab being the one shown.
    panel_x=$((w - 96 * s)); panel_y=$((30 * s))
    health_row="$((panel_x + 9 * s)) $((panel_y + 95 * s)) $((39 * s)) 1"
    actions_rect="$((panel_x + 2 * s)) $((panel_y + 124 * s)) $((91 * s)) $((9 * s))"
    # The first row of the actions list holds a label: more than the panel's own colour.
    shot actions $actions_rect
    [ "$(($(wc -l < "$work/actions.txt") - 1))" -ge 2 ] ||
        fail "the action bar lists nothing: $(cat "$work/actions.txt")"

    # The game names every tune it starts or stops.
    battle_starts='^(SoundManager) music battle\.ogg plays$'
    battle_stops='^(SoundManager) music battle\.ogg stops$'
    # The menu is pinned by its bottom centre at the pointer: centred on it, just above it,
    # with room for a row under its header.
    open_pinned_menu() { # X Y
        open_menu "$1" "$2"
        local centre=$((menu_x + menu_w / 2)) bottom=$((menu_y + menu_h))
        [ $((centre - $1)) -ge $((-8 * s)) ] && [ $((centre - $1)) -le $((8 * s)) ] &&
            [ $((bottom - $2)) -ge $((-16 * s)) ] && [ $((bottom - $2)) -le $((4 * s)) ] ||
            fail "the menu ($menu_x $menu_y $menu_w $menu_h) is not pinned above the pointer at ($1, $2)"
        [ "$menu_rows" -ge 2 ] || fail "the menu ($menu_x $menu_y $menu_w $menu_h) has no room for a row under its header"
    }

    # "Move to", the first row under the header, walks the member one tile south along the
    # route the menu found.
    park_mouse
    grab before
    open_pinned_menu "$fx" "$fy"
    choose_row 1 1
    park_mouse
    wait_for_change before left $(member_rect "$mx" "$my") || fail "the member did not leave its tile"
    wait_for_change before walked $(member_rect "$fx" "$fy") || fail "the member did not walk to the tile south of it"
    wait_for_rest walked $(member_rect "$fx" "$fy") || true

    # The air above the bear, where the damage texts rise in the palette's light colour: a
    # narrow column over the bear's head, the bear standing in the middle of its tile. The
    # member who joins it stands at a corner, so the marker that bobs over the selected
    # member stays beside the column.
    above="$((bx - 4 * s)) $((by - 65 * s)) $((8 * s)) $((33 * s))"
    # Watches the fight from before the attack until the battle music stops, one screenshot
    # after another, in the background: per screenshot a line of the light pixels in the air
    # and the health bar's length, then "matched" once the music has stopped. The first line
    # is the calm before the fight.
    park_mouse
    python3 "$here/xwdwatch.py" "$win" 500 "$work/out.txt" '^\(SoundManager\) music battle\.ogg stops$' \
        "$cream" $above "$green" $health_row > "$work/fight.txt" &
    for _ in $(seq 1 100); do
        [ -s "$work/fight.txt" ] && break
        sleep 0.1
    done
    read -r calm hp_before < "$work/fight.txt"
    [ "$hp_before" -gt 0 ] || fail "the member's health bar is empty before the fight"

    # "Attack", the last row of the bear's tile, starts the battle music; the member walks
    # onto the bear's tile and strikes (and gains in its fighting skill).
    music_on=$(grep -c "$battle_starts" "$work/out.txt" || true)
    blows=$(grep -c '^Level up skill ' "$work/out.txt" || true)
    open_pinned_menu "$bx" "$by"
    choose_row $((menu_rows - 1)) 12
    park_mouse
    wait_for_more "$battle_starts" "$music_on" "the battle music did not start"
    wait_for_more '^Level up skill ' "$blows" "the member did not strike the bear"

    # The fight: the member attacks again every few seconds until one side is dead and the
    # music stops; the bear strikes back on its own.
    for _ in $(seq 1 12); do
        for _ in $(seq 1 40); do
            grep -q '^matched$' "$work/fight.txt" && break 2
            sleep 0.1
        done
        open_pinned_menu "$bx" "$by"
        choose_row $((menu_rows - 1)) 12
        park_mouse
    done
    wait_for_more "$battle_stops" 0 "the fight did not end: the battle music still plays after 12 attacks"
    # The watcher's last screenshot and its line.
    for _ in $(seq 1 100); do
        grep -q '^matched$' "$work/fight.txt" && break
        sleep 0.1
    done
    # A damage text is a few dozen light pixels in the air; the menu, when a screenshot caught
    # it still open, thousands.
    texts=$(awk -v calm="$calm" -v s="$s" '$1 != "matched" && $1 - calm >= 6 * s && $1 - calm < 100 * s {n++}
                                           END {print n + 0}' "$work/fight.txt")
    hp_low=$(awk '$1 != "matched" {print $2}' "$work/fight.txt" | sort -n | head -n 1)
    [ "$texts" -gt 0 ] || fail "no damage text floated over the fighters"
    [ "$hp_low" -lt "$hp_before" ] || fail "the bear never struck back: the health bar stayed at $hp_before pixels"
fi

if [ "$case_name" = worldmap ]; then
    # The world map's palette: its paper (colour 0), the lowland's and the edges' greys.
    paper="234,224,200"; lowland="172,169,152"; shade="158,155,136"
    sectors=$(grep -c '^Sector (' "$work/out.txt" || true)
    xdotool key m
    wait_for_more '^Sector (' "$sectors" "the world map read no sector images"
    chart="0 $((40 * s)) $w $((h - 80 * s))"
    # shellcheck disable=SC2086
    wait_for_share wmap "$paper" 20 $chart || fail "no world map: $(head -n 5 "$work/wmap.txt")"
    [ "$(count_of wmap "$lowland")" -gt 0 ] || [ "$(count_of wmap "$shade")" -gt 0 ] ||
        fail "no land on the world map: $(head -n 5 "$work/wmap.txt")"
    # D held scrolls the map east.
    xdotool keydown d
    sleep 0.6
    xdotool keyup d
    # shellcheck disable=SC2086
    wait_for_change wmap scrolled $chart || fail "holding D did not scroll the world map"
    # A drag to the left moves it further; the pointer comes back to where it rested, so only
    # the map differs between the screenshots.
    px=$((w - 40)); py=$((h / 2))
    xdotool mousemove --window "$win" "$px" "$py"
    sleep 0.3
    grab before_drag
    xdotool mousedown 1
    xdotool mousemove --window "$win" $((px - 200)) "$py"
    sleep 0.3
    xdotool mouseup 1
    xdotool mousemove --window "$win" "$px" "$py"
    # shellcheck disable=SC2086
    wait_for_change before_drag dragged $chart || fail "a drag did not move the world map"
    # Key 3: a cell stands for 4 x 4 tiles, the island shrinks.
    xdotool key 3
    # shellcheck disable=SC2086
    wait_for_change dragged zoomed $chart || fail "key 3 did not change the world map"
    # Escape: back to the local map, its palette and its sea.
    xdotool key Escape
    wait_for_share back "$blue" 5 0 $((16 * s)) "$view_w" $((h - 16 * s)) 80 0.1 || fail "Escape did not return to the local map: $(head -n 5 "$work/back.txt")"
fi

if [ "$case_name" = rain ]; then
    # The shower was read with the save: its drops fall over the whole view from the start.
    falls_across rain "$cream" 8 $((40 * s))
    # Its loop started with the reading; once the writer holds two loops and a second and a half
    # more, the stretch is compared with itself one loop earlier (thunder rolls over some of it).
    frames() { python3 "$here/wavloop.py" --frames "$work/sound.wav" 2> /dev/null || echo 0; }
    loop_frames=$(python3 "$here/wavloop.py" --frames "$rain_wav")
    needed=$(( $(frames) + 2 * loop_frames + rate * 3 / 2 ))
    for _ in $(seq 1 300); do
        [ "$(frames)" -ge "$needed" ] && break
        kill -0 "$pid" 2> /dev/null || fail "the game ended while the rain was recorded"
        sleep 0.1
    done
    heard=$(frames)
    [ "$heard" -ge "$needed" ] || fail "the sound writer holds $heard frames, not $needed, after 30 s"
    read -r looped control <<< "$(python3 "$here/wavloop.py" "$work/sound.wav" "$rain_wav" "$heard")"
    awk -v a="$looped" -v b="$control" 'BEGIN {exit !(a >= 0.5 && a >= 4 * (b < 0 ? -b : b))}' ||
        fail "the rain's loop did not play throughout: correlation $looped one loop apart, $control off it"
fi

if [ "$case_name" = winter ]; then
    # Snow falls slower than rain: the flakes spawned once the save is read take a few seconds
    # to reach the lowest band.
    falls_across snow "$snow" 10 $((40 * s))
    # The empty ship lies in the ice seven tiles west of the selected member and one north,
    # the ice drawn around its hull in the middle grey, and holds still: without its wave and
    # without bobbing, a band of rows across the top edge of its hull keeps its dark pixels
    # (a bobbing hull would move the edge over the hatched ice by up to three rows, dozens
    # of pixels; a flake crossing changes up to about twenty).
    sx=$((mx - 7 * tile)); sy=$((my - tile))
    edge="$((sx - 29)) $((sy - 55)) 28 8"
    ice="$((sx - tile)) $((sy + 3 * tile / 8)) $((2 * tile)) $((5 * tile / 8))"
    python3 "$here/xwdwatch.py" "$win" 4 "$work/out.txt" '(?!)' "$winter_dark" $edge "$ice_grey" $ice > "$work/iced.txt"
    awk 'NR == 1 {low = high = $1; iced = 0} {if ($1 < low) low = $1; if ($1 > high) high = $1; if ($2 >= 200) iced++}
         END {exit !(NR >= 4 && low >= 100 && high - low <= 24 && iced == NR)}' "$work/iced.txt" ||
        fail "the ship does not lie still in the ice: dark pixels across its hull's edge and grey of the ice per screenshot $(tr '\n' '/' < "$work/iced.txt")"
fi

if [ "$case_name" = camp ]; then
    # The campsite stands on the selected member's tile, in the middle of the view, the member
    # inside. Its smoke rises in dark puffs over the fire, which change from one screenshot to
    # the next while the fire burns.
    smoke="$((mx - 24)) $((my - 40)) 48 48"
    python3 "$here/xwdwatch.py" "$win" 4 "$work/out.txt" '(?!)' "$dark" $smoke > "$work/burning.txt"
    awk '{if ($1 >= 200) puffs++; if (NR > 1 && $1 != last) changes++; last = $1}
         END {exit !(NR >= 4 && 3 * puffs >= 2 * NR && 2 * changes >= NR - 1)}' "$work/burning.txt" ||
        fail "no smoke rises over the campsite: dark pixels per screenshot $(tr '\n' '/' < "$work/burning.txt")"
    # The end of the turn burns the last firewood (more of it in a shower): the fire goes out
    # with a note in a light window low in the middle of the view, and the smoke thins out
    # until none is left: only the hut's still pixels stay.
    note="$((mx - 100 * s)) $((h - 96 * s)) $((200 * s)) $((56 * s))"
    shot before_note $note
    [ "$(share_of before_note "$cream")" -le 30 ] || fail "a light window is open before the turn ends"
    end_turn
    wait_for_share note "$cream" 50 $note || fail "no note came up at the end of the turn: $(head -n 4 "$work/note.txt")"
    # A thunder flash or its shake may catch one screenshot or two: four of the last six agree.
    python3 "$here/xwdwatch.py" "$win" 8 "$work/out.txt" '(?!)' "$dark" $smoke > "$work/out_fire.txt"
    tail -n 6 "$work/out_fire.txt" | awk '{n[$1]++; if (n[$1] > most) most = n[$1]} END {exit !(NR >= 4 && most >= 4)}' ||
        fail "the smoke goes on after the fire went out: dark pixels per screenshot $(tr '\n' ' ' < "$work/out_fire.txt")"
fi

if [ "$case_name" = ship ]; then
    # The view is on the selected member's ship, seven tiles west of the island's middle
    # and one north.
    # The temple four tiles east of the ship and the village two east and two south stand on
    # their tiles: their walls and roofs in the light and dark colours cover what would be land
    # (a bare tile of the island beside them is nearly all green).
    wait_for_share bare "$green" 80 $(tile_rect 6 2) || fail "the island's land is not in view: $(head -n 4 "$work/bare.txt")"
    shot temple $(tile_rect 4 0)
    [ "$(share_of temple "$green")" -le 25 ] && [ "$(share_of temple "$cream")" -ge 15 ] ||
        fail "no temple on its tile: $(head -n 5 "$work/temple.txt")"
    shot village $(tile_rect 2 2)
    [ "$(share_of village "$green")" -le 25 ] && [ "$(share_of village "$cream")" -ge 40 ] ||
        fail "no village on its tile: $(head -n 5 "$work/village.txt")"

    # The ship bobs on its wave: the top edge of its sail rises and falls by up to three pixels
    # (a band of rows across it holds more or less of the sail's colour); its flag flies at the
    # mast in every screenshot.
    sail_band="$((mx - 20)) $((my - 52)) 40 8"
    flag="$((mx + 6)) $((my - 62)) $((4 * s)) $((5 * s))"
    python3 "$here/xwdwatch.py" "$win" 4 "$work/out.txt" '(?!)' "$cream" $sail_band "$cream" $flag > "$work/afloat.txt"
    awk '{if (NR == 1) {low = high = $1; flagless = 0}
          if ($1 < low) low = $1; if ($1 > high) high = $1; if ($2 == 0) flagless++}
         END {exit !(NR >= 4 && high - low >= 40 && flagless == 0)}' "$work/afloat.txt" ||
        fail "the ship does not bob under its flag: sail band and flag per screenshot $(tr '\n' '/' < "$work/afloat.txt")"

    # A click on the sea three tiles west sails the ship there, leaving a wake: white drops
    # spread over the water south of its way while it sails, where the calm sea had none.
    wake="$((mx - 4 * tile)) $((my + 36)) $((4 * tile + tile / 2)) 44"
    shot calm_water $wake
    calm=$(count_of calm_water "$cream")
    python3 "$here/xwdwatch.py" "$win" 6 "$work/out.txt" '(?!)' "$cream" $wake > "$work/wake.txt" &
    watcher=$!
    click_and_wait $((mx - 3 * tile)) "$my" 'Path consists of'
    park_mouse
    wait "$watcher"
    awk -v calm="$calm" '$1 - calm >= 40 {n++} END {exit !(n >= 3)}' "$work/wake.txt" ||
        fail "the ship left no wake (white pixels south of its way, $calm on the calm sea): $(tr '\n' ' ' < "$work/wake.txt")"
    # It lies three tiles west now.
    wait_for_rest arrived $(member_rect $((mx - 3 * tile)) $((my + tile / 2))) || true
    shot arrived $(member_rect $((mx - 3 * tile)) $((my + tile / 2)))
    [ "$(share_of arrived "$cream")" -ge 20 ] || fail "the ship did not arrive three tiles west: $(head -n 4 "$work/arrived.txt")"
fi

if [ "$case_name" = spiders ]; then
    # The member stands in the cave two tiles west and one north of the middle of its floor,
    # which spans three tiles around the middle. Spiders come out where the member's light fades
    # as the member walks, and show where the light is full: the floor around the member's
    # tile and the one beneath the other member, east of it. Nothing else moves there: the
    # rectangle from the member's feet down over the next row, clear of the marker above it.
    lower="$((mx - 3 * tile / 2)) $my $((5 * tile)) $((3 * tile / 2))"
    # The map without the HUD's bars and the side panel's edge, for telling whether the view
    # moves: a spider changes a few rows of it, the view following the member shifts all of it.
    # The HUD would hold still while the view moves, and little else in the dark cave does.
    map_rect="0 $((16 * s)) $((view_w - 16 * s)) $((h - 40 * s))"
    wait_for_count floor "$cave_floor" 1 $lower || true
    park_mouse
    wait_for_rest calm $lower || fail "the cave moves before anyone walks"
    # Walks the member to the tile DX, DY tiles from its own and ends the turn. The view follows
    # the member, so the member stands in the view's middle before and after the walk, whatever
    # spot of its tile it took; the three steps fit in one turn's moves. The walk has ended once
    # the view has moved and then rests twice in a row (a busy game may miss a frame or two).
    walk_by() { # DX DY
        local tx=$((mx + $1 * tile)) ty=$((my + $2 * tile)) paths
        park_mouse
        grab before_walk
        paths=$(grep -c $'^\tPath consists of 3 nodes$' "$work/out.txt" || true)
        click_and_wait "$tx" "$ty" 'Path consists of'
        [ "$(grep -c $'^\tPath consists of 3 nodes$' "$work/out.txt" || true)" -gt "$paths" ] ||
            fail "no three-step path to ($tx, $ty): $(grep 'Path consists of' "$work/out.txt" | tail -n 1)"
        park_mouse
        # shellcheck disable=SC2086
        python3 "$here/xwdshift.py" --until-moved "$win" "$work/before_walk.xwd" $map_rect > /dev/null ||
            fail "the view did not follow the member toward ($tx, $ty)"
        for _ in 1 2; do
            # shellcheck disable=SC2086
            python3 "$here/xwdshift.py" --settle "$win" "$work/walked.xwd" $map_rect ||
                fail "the member did not stop walking toward ($tx, $ty)"
        done
        end_turn
    }
    # Walks three tiles east and one south and back, a turn each, until spiders scurry over
    # the floor south of the member's row (eight walks at most).
    met=""
    for walk in $(seq 1 8); do
        walk_by 3 1
        walk_by -3 -1
        grab still
        if python3 "$here/xwddiff.py" --until-changed "$win" "$work/still.xwd" "$work/scurry.xwd" $lower 2> /dev/null; then
            met=$walk
            break
        fi
    done
    [ -n "$met" ] || fail "no spider came out on eight walks through the cave"
    # The view scrolled east until no cave floor is left in it: the spiders, out of view, go
    # once 15 s old. Those that went earlier, out of the light, are not counted.
    removed=$(grep -c '^remove spider \.\.$' "$work/out.txt" || true)
    # The side panel's edge, drawn over the view's right end, holds the floor's colour.
    view="0 $((16 * s)) $((view_w - 16 * s)) $((h - 32 * s))"
    xdotool keydown d
    wait_for_count away "$cave_floor" "<1" $view 100 0.1 || true
    xdotool keyup d
    [ "$(count_of away "$cave_floor")" = 0 ] || fail "the cave did not leave the view: $(head -n 4 "$work/away.txt")"
    for _ in $(seq 1 300); do
        [ "$(grep -c '^remove spider \.\.$' "$work/out.txt" || true)" -gt "$removed" ] && break
        kill -0 "$pid" 2>/dev/null || fail "the game ended while the spiders were out of view"
        sleep 0.1
    done
    [ "$(grep -c '^remove spider \.\.$' "$work/out.txt" || true)" -gt "$removed" ] ||
        fail "no spider was removed within 30 s of the view leaving the cave"
fi

if [ "$case_name" = examine ]; then
    # --- M: the world map, centred on the selected member's tile (126, 127). A cell is 8
    # unscaled pixels at zoom 1; the member's cell lies half the map's cells right and down of
    # the first one drawn, an icon (15 x 15 unscaled) centred on its cell.
    cell=$((8 * s))
    cell_at() { # DX DY: the screen centre of the cell DX, DY tiles from the member's
        echo "$(( (w / cell / 2 + $1) * cell + 4 * s )) $(( (h / cell / 2 + $2) * cell + 4 * s ))"
    }
    icon_rect() { # DX DY
        local cx cy
        read -r cx cy <<< "$(cell_at "$1" "$2")"
        echo "$((cx - 7 * s)) $((cy - 7 * s)) $((15 * s)) $((15 * s))"
    }
    paper="234,224,200"
    sectors=$(grep -c '^Sector (' "$work/out.txt" || true)
    xdotool key m
    wait_for_more '^Sector (' "$sectors" "the world map read no sector images"
    wait_for_share wmap "$paper" 20 0 $((40 * s)) "$w" $((h - 80 * s)) || fail "no world map: $(head -n 5 "$work/wmap.txt")"
    # The member's icon on its cell, the second member's two cells east, the town's six east
    # and three south (132, 130), the ship's six west and one south (120, 128); the town's
    # name above its icon; the island's coast around the members' cells. The map may come in
    # over a few frames: screenshots until all of it is there.
    wmap_rect() { # NAME X Y W H
        python3 "$here/xwdstats.py" "$work/wmap_full.xwd" "${@:2}" > "$work/$1.txt"
    }
    dark_in() { count_of "$1" "$dark"; }
    read -r tcx tcy <<< "$(cell_at 6 3)"
    # Status 0 when the screenshot shows it all; else prints what is missing.
    world_map_complete() {
        local what name file
        grab wmap_full
        # shellcheck disable=SC2046
        wmap_rect wm_member $(icon_rect 0 0)
        # shellcheck disable=SC2046
        wmap_rect wm_town $(icon_rect 6 3)
        # shellcheck disable=SC2046
        wmap_rect wm_ship $(icon_rect -6 1)
        # shellcheck disable=SC2046
        wmap_rect wm_sea $(icon_rect -20 0)
        # The coast: the land's grey between the members' cells and the sea, four cells west.
        # shellcheck disable=SC2046
        wmap_rect wm_land $(icon_rect -4 0)
        # The town's name, in outlined letters, stands above its icon; its right half is clear
        # of the members' icons.
        wmap_rect wm_name "$tcx" $((tcy - 22 * s)) $((40 * s)) $((10 * s))
        for what in "member wm_member" "town wm_town" "ship wm_ship"; do
            read -r name file <<< "$what"
            [ "$(dark_in "$file")" -ge $((25 * s * s)) ] ||
                { echo "no $name icon on its cell of the world map: $(head -n 5 "$work/$file.txt")"; return 1; }
        done
        [ "$(share_of wm_sea "$paper")" = 100 ] ||
            { echo "the sea west of the island is not blank paper: $(head -n 5 "$work/wm_sea.txt")"; return 1; }
        [ "$(share_of wm_land "$paper")" -le 10 ] ||
            { echo "no land west of the members on the world map: $(head -n 5 "$work/wm_land.txt")"; return 1; }
        [ "$(dark_in wm_name)" -ge $((25 * s * s)) ] && [ "$(count_of wm_name "$paper")" -ge $((10 * s * s)) ] ||
            { echo "no town name above the town's icon: $(head -n 5 "$work/wm_name.txt")"; return 1; }
    }
    missing=""
    for _ in $(seq 1 50); do
        missing=$(world_map_complete) && break
        sleep 0.1
    done
    [ -z "$missing" ] || fail "$missing"
    xdotool key Escape
    wait_for_share back "$blue" 5 0 $((16 * s)) "$view_w" $((h - 16 * s)) 80 0.1 || fail "Escape did not return to the local map: $(head -n 5 "$work/back.txt")"

    # --- Examine. The eye stands on the tile south of the member.
    eye_x=$mx; eye_y=$((my + tile))
    # Opens the context menu on the eye, finds its window above the pointer (the wide part of
    # the screen there that changed) and clicks its last row, Examine (entry 18).
    examine_eye() {
        open_menu "$eye_x" "$eye_y"
        [ "$menu_rows" -ge 2 ] || fail "the eye's menu ($menu_x $menu_y $menu_w $menu_h) holds no row"
        # What the sound writer holds when the row is clicked: a jingle comes after it.
        examined_at=$(frames)
        choose_row $((menu_rows - 1)) 18
        park_mouse
    }
    # The examine window (168 x 124 unscaled) in the middle of the view; the glyph at (68, 12)
    # within it, the meaning's text below from (10, 52), 148 wide.
    ew=$((168 * s)); eh=$((124 * s))
    ex=$(((view_w - ew) / 2 / 2 * 2)); ey=$(((h / 6 + h / 3 - eh / 2) / 2 * 2))
    glyph="$((ex + 60 * s)) $((ey + 10 * s)) $((48 * s)) $((40 * s))"
    # Waits for the window and checks glyph and "?": the glyph's ink in its place, the meaning a
    # lone mark in the middle of its line; leaves the window's screenshot in NAME.
    shows_glyph() { # NAME
        wait_for_share "$1" "$cream" 50 "$ex" "$ey" "$ew" "$eh" || fail "the examine window did not open: $(head -n 4 "$work/$1.txt")"
        python3 "$here/xwdstats.py" "$work/$1.xwd" $glyph > "$work/$1_glyph.txt"
        local ink total
        total=$(awk 'NR > 1 {n += $2} END {print n}' "$work/$1_glyph.txt")
        ink=$((total - $(count_of "$1_glyph" "$cream")))
        [ "$ink" -ge $((20 * s * s)) ] || fail "no glyph in the examine window: $(head -n 4 "$work/$1_glyph.txt")"
        local part sides=0 mid
        for part in "10 60" "70 28" "98 60"; do
            read -r px pw <<< "$part"
            python3 "$here/xwdstats.py" "$work/$1.xwd" $((ex + px * s)) $((ey + 52 * s)) $((pw * s)) $((16 * s)) > "$work/$1_text.txt"
            total=$(awk 'NR > 1 {n += $2} END {print n}' "$work/$1_text.txt")
            ink=$((total - $(count_of "$1_text" "$cream")))
            if [ "$px" = 70 ]; then mid=$ink; else sides=$((sides + ink)); fi
        done
        [ "$mid" -ge $((6 * s * s)) ] && [ "$sides" = 0 ] ||
            fail "the meaning is not a lone \"?\": ink $mid in the middle, $sides beside it"
    }
    close_examine() {
        click_and_wait $((ex + ew / 2)) $((ey + eh - 13 * s + 9 * s))
        park_mouse
        wait_for_share closed "$cream" "<50" "$ex" "$ey" "$ew" "$eh" && return 0
        fail "the examine window did not close"
    }
    # The message window, low in the middle of the screen.
    note="$((w / 2 - 100 * s)) $((h - 80 * s)) $((200 * s)) $((40 * s))"
    frames() { python3 "$here/wavloop.py" --frames "$work/sound.wav" 2> /dev/null || echo 0; }
    # Waits until the recording holds FRAMES frames.
    recorded() { # FRAMES WHAT
        for _ in $(seq 1 400); do
            [ "$(frames)" -ge "$1" ] && return 0
            kill -0 "$pid" 2> /dev/null || fail "the game ended while $2 was recorded"
            sleep 0.1
        done
        fail "the sound writer holds $(frames) frames, not $1, after 40 s ($2)"
    }

    # The first look: window, glyph and "?", the jingle and, a moment later, the message.
    shot no_note $note
    [ "$(share_of no_note "$cream")" -lt 50 ] || fail "a light window is open before the eye is examined"
    fades=$(grep -c '^CURRENT VOL' "$work/out.txt" || true)
    examine_eye
    shows_glyph first
    wait_for_share first_note "$cream" 50 $note 100 0.1 || fail "no message about the new symbol: $(head -n 4 "$work/first_note.txt")"
    [ "$(grep -c '^CURRENT VOL' "$work/out.txt" || true)" = $((fades + 1)) ] || fail "the music did not step back for the jingle"
    # The jingle starts within ten seconds of the click (a busy machine writes late); its first
    # second and a half must be in the recording.
    search=$((10 * rate))
    recorded $((examined_at + search + 2 * rate)) "the jingle"
    read -r match onset <<< "$(python3 "$here/wavfind.py" "$work/sound.wav" "$jingle" "$examined_at" 10)"
    awk -v m="$match" 'BEGIN {exit !(m >= 0.6)}' || fail "the jingle is not in the recording (best match $match at frame $onset)"
    close_examine
    # The message's okay button, in the middle of its lower edge.
    click_and_wait $((w / 2)) $((h - 30 * s - 3 * s))
    park_mouse
    wait_for_share gone_note "$cream" "<50" $note || fail "the message did not go: $(head -n 4 "$work/gone_note.txt")"

    # The second look, once the jingle has played out: the same glyph, no jingle, no message.
    recorded $((onset + jingle_frames)) "the jingle's end"
    examine_eye
    shows_glyph second
    [ "$(changed first second $glyph)" = 0 ] || fail "the second look shows another glyph"
    recorded $((examined_at + search + 2 * rate)) "the second look"
    shot second_note $note
    [ "$(share_of second_note "$cream")" -lt 50 ] || fail "the message came again on the second look"
    [ "$(grep -c '^CURRENT VOL' "$work/out.txt" || true)" = $((fades + 1)) ] || fail "the music stepped back again"
    read -r match onset <<< "$(python3 "$here/wavfind.py" "$work/sound.wav" "$jingle" "$examined_at" 10)"
    awk -v m="$match" 'BEGIN {exit !(m < 0.3)}' || fail "the jingle played again (match $match at frame $onset)"
    close_examine
fi

if [ "$case_name" = objects ]; then
    # Shoots until the rectangle holds at least MIN pixels of COLOUR (a thunder flash may
    # catch one screenshot); status 1 when it never does within 10 s.
    wait_for_colour() { # NAME COLOUR MIN X Y W H
        wait_for_count "$1" "$2" "$3" "${@:4}" 50 0.2 && return 0
        return 1
    }

    # The HUD's texts: the calendar in the season header over the side panel and the action
    # line at the foot of the map (the selected action, Move, with the moves left), both in
    # the light colour on dark; the action line stands above the experience row.
    calendar="$((w - 96 * s)) $((19 * s)) $((95 * s)) $((8 * s))"
    action_line="$((mx - 36 * s)) $((h - 29 * s)) $((75 * s)) $((10 * s))"
    wait_for_colour calendar "$cream" $((50 * s * s)) $calendar || fail "no calendar: $(head -n 4 "$work/calendar.txt")"
    wait_for_colour action "$cream" $((30 * s * s)) $action_line ||
        fail "no action line: $(head -n 4 "$work/action.txt")"

    # Where the views lie at this window's size and scale: the picture's left and top edges
    # (snapped to the scale), the storage's window beside it and, in it, the grid of 17-pixel
    # cells, six a row, each holding a 16-pixel button 4 pixels in.
    left0=$(( (w - 600 * s) / 2 - 97 * s / 2 )); left=$((left0 - left0 % s))
    top0=$(( (h - 350 * s) / 2 + 8 * s )); top=$((top0 - top0 % s))
    wx=$(( (left > 0 ? left : 0) + 470 * s ))
    [ "$wx" -gt $((w - 135 * s - 97 * s)) ] && wx=$((w - 135 * s - 97 * s))
    wy=$(( top > 13 * s ? top : 13 * s )); wy=$((wy + 16 * s))
    cell_x() { echo $((wx + 13 * s + 17 * s * ($1 % 6) + 4)); }
    cell_y() { echo $((wy + 58 * s + 17 * s * ($1 / 6) + 4)); }
    # The middle of a cell's button, clear of the selection frame around it or its neighbour.
    cell_rect() { echo "$(($(cell_x "$1") + 4 * s)) $(($(cell_y "$1") + 4 * s)) $((8 * s)) $((8 * s))"; }
    title_rect="$((wx + 8 * s)) $((wy + 24 * s)) $((80 * s)) $((12 * s))"
    amount_rect="$((wx + 8 * s)) $((wy + 38 * s)) $((78 * s)) $((12 * s))"
    # The grid holds FILLED buttons: the cells before hold a picture (more than the window's
    # light colour), the next one is empty.
    grid_holds() { # FILLED WHAT
        local n
        for n in $(seq 0 "$1"); do
            shot cell $(cell_rect "$n")
            if [ "$n" -lt "$1" ]; then
                [ "$(share_of cell "$cream")" -le 85 ] || fail "$2: cell $n of the grid is empty: $(head -n 3 "$work/cell.txt")"
            else
                [ "$(share_of cell "$cream")" = 100 ] || fail "$2: cell $n of the grid is not empty: $(head -n 3 "$work/cell.txt")"
            fi
        done
    }
    # The open view's picture under the top bar, left of the storage's window: the campsite's
    # sky in the light colour, the map's island and sea in green and blue.
    sky="$((20 * s)) $((30 * s)) $((350 * s)) $((90 * s))"

    # The campsite on the member's tile, the member inside: its context menu's rows are the
    # header, the campsite's title and "Leave the camp"; the title opens the campsite's view.
    park_mouse
    shot map_sky $sky
    [ "$(share_of map_sky "$cream")" -le 20 ] || fail "the map's view is light before any view opens"
    open_menu "$mx" "$my"
    choose_row 1 9
    park_mouse
    wait_for_colour camp_sky "$cream" $((350 * s * 90 * s * 8 / 10)) $sky ||
        fail "the campsite's view did not open: $(head -n 4 "$work/camp_sky.txt")"
    # Its storage's window: the tent, the knife, the berries, the water and the wood, the
    # tent selected.
    grid_holds 5 "the campsite's storage"
    shot tent_title $title_rect
    shot tent_amount $amount_rect
    [ "$(count_of tent_title "$dark")" -ge $((20 * s * s)) ] || fail "no item name over the grid"
    # Counts the screenshots taken over SECONDS in which MIN pixels or more of COLOUR in the
    # rectangle are new since the one before. A thunder flash lights the view for one frame,
    # after which everything looks new once; thunder comes six seconds apart at the most often.
    moving() { # NAME SECONDS COLOUR MIN X Y W H
        python3 "$here/xwdwatch.py" --moved "$win" "$2" "$work/out.txt" '(?!)' "$3" "${@:5}" > "$work/$1.txt"
        awk -v min="$4" 'NR > 1 && $1 >= min {n++} END {print n + 0}' "$work/$1.txt"
    }
    # The fire flickers: the flames' light pixels change from one screenshot to another.
    fire_x=$((left + 398 * s)); fire_y=$((top + 277 * s))
    flames="$((fire_x - 16 * s)) $((fire_y - 118 * s)) $((40 * s)) $((128 * s))"
    [ "$(moving flicker 3 "$cream" $((10 * s * s)) $flames)" -ge 3 ] ||
        fail "the campsite's fire does not flicker: new light pixels of the flames per screenshot $(tr '\n' '/' < "$work/flicker.txt")"
    # Its smoke rises from the fireplace in dark puffs, which come out above the flames after
    # a few seconds and drift on.
    above="$((fire_x - 30 * s)) $((fire_y - 180 * s)) $((60 * s)) $((62 * s))"
    wait_for_count smoke "$dark" $((25 * s * s)) $above 150 0.2 || fail "no smoke rises over the campsite's fire: $(head -n 4 "$work/smoke.txt")"
    [ "$(moving drift 4 "$dark" $((2 * s * s)) $above)" -ge 3 ] ||
        fail "the smoke over the campsite's fire stands still: new dark pixels per screenshot $(tr '\n' '/' < "$work/drift.txt")"

    # A click on the berries (the third cell) shows their name and amount in place of the
    # tent's.
    click_and_wait "$(($(cell_x 2) + 8 * s))" "$(($(cell_y 2) + 8 * s))"
    park_mouse
    shot berries_title $title_rect
    shot berries_amount $amount_rect
    [ "$(changed tent_title berries_title $title_rect)" -ge $((10 * s * s)) ] || fail "a click on the berries did not name them"
    [ "$(changed tent_amount berries_amount $amount_rect)" -ge $((5 * s * s)) ] ||
        fail "a click on the berries did not show their amount"
    [ "$(count_of berries_amount "$dark")" -ge $((15 * s * s)) ] || fail "no amount under the berries' name"

    # A right click on a button opens the popup of the item's actions under it: its name, the
    # actions, an empty row and "Dismiss". Sets popup_x (its middle) and popup_y (its list's
    # top). A click beside it closes it.
    popup_of() { # CELL
        local bx by
        bx=$(cell_x "$1"); by=$(cell_y "$1")
        xdotool mousemove --window "$win" $((bx + 8 * s)) $((by + 8 * s))
        sleep 0.3
        grab popup_before
        xdotool click 3
        popup_x=$((bx + 8 * s)); popup_y=$((by + 14 * s + 6 * s))
        # Inside the storage's window, which a thunder flash over the view leaves alone.
        wait_for_change popup_before popup "$((popup_x - 20 * s))" "$popup_y" $((40 * s)) $((3 * rows)) ||
            fail "a right click on cell $1 opened no popup"
    }
    # The text of popup row ROW, clear of the popup's borders.
    popup_row() { echo "$((popup_x - 32 * s)) $((popup_y + $1 * rows + 2 * s)) $((42 * s)) $((rows - 4 * s))"; }
    # The tent's popup offers "Pack up", the knife's "Pick up": the rows under the names differ
    # by a letter, their "Dismiss" rows agree.
    popup_of 0
    shot tent_action $(popup_row 1)
    shot tent_dismiss $(popup_row 3)
    click_and_wait $((wx + 60 * s)) $((wy + 150 * s))
    park_mouse
    popup_of 1
    shot knife_action $(popup_row 1)
    shot knife_dismiss $(popup_row 3)
    [ "$(count_of tent_action "$dark")" -ge $((10 * s * s)) ] || fail "the tent's popup offers no action"
    [ "$(count_of knife_action "$dark")" -ge $((10 * s * s)) ] || fail "the knife's popup offers no action"
    [ "$(count_of tent_dismiss "$dark")" = "$(count_of knife_dismiss "$dark")" ] ||
        fail "the popups' \"Dismiss\" rows differ: $(count_of tent_dismiss "$dark") and $(count_of knife_dismiss "$dark") dark pixels"
    [ "$(count_of tent_action "$dark")" != "$(count_of knife_action "$dark")" ] ||
        fail "the tent's popup offers what the knife's does"
    # "Pick up" moves the knife into the member's pack: the grid closes up to four buttons and
    # the gear panel's count of items changes.
    # The gear panel: the item in the pack's slot, the count of items and the free space.
    items="$((w - 96 * s + 2 * s)) $((240 * s)) $((90 * s)) $((25 * s))"
    grab pack_before
    click_and_wait "$popup_x" $((popup_y + rows + rows / 2))
    park_mouse
    wait_for_pixels pack_before pack_after $((20 * s * s)) $items 50 0.1 || fail "the knife did not go into the pack"
    grid_holds 4 "the knife picked up"

    # The water, now the third cell, holds five units.
    click_and_wait "$(($(cell_x 2) + 8 * s))" "$(($(cell_y 2) + 8 * s))"
    park_mouse
    shot water_title $title_rect
    shot water_amount $amount_rect

    # The end of the turn: the thirsty, hungry member drinks from the water and eats up the
    # berries, each with a notification in the top left corner (the icon and a line of text
    # drawn with a dark border over the view's light sky); the calendar counts the next turn.
    shot calendar_before $calendar
    note_rows="$((23 * s)) $((20 * s)) $((140 * s)) $((10 * s))"
    note2_rows="$((23 * s)) $((36 * s)) $((140 * s)) $((10 * s))"
    shot no_note $note_rows
    shot no_note2 $note2_rows
    [ "$(count_of no_note "$dark")" -lt $((50 * s * s)) ] && [ "$(count_of no_note2 "$dark")" -lt $((50 * s * s)) ] ||
        fail "notifications show before the end of the turn"
    end_turn
    wait_for_colour note "$dark" $((150 * s * s)) $note_rows || fail "no first notification: $(head -n 4 "$work/note.txt")"
    wait_for_colour note2 "$dark" $((150 * s * s)) $note2_rows || fail "no second notification: $(head -n 4 "$work/note2.txt")"
    for _ in $(seq 1 50); do
        shot calendar_after $calendar
        [ "$(changed calendar_before calendar_after $calendar)" -ge $((4 * s * s)) ] && break
        sleep 0.1
    done
    [ "$(changed calendar_before calendar_after $calendar)" -ge $((4 * s * s)) ] || fail "the calendar did not turn"
    # The berries are gone from the grid, the water, now the second cell, holds less.
    grid_holds 3 "the meals taken"
    click_and_wait "$(($(cell_x 1) + 8 * s))" "$(($(cell_y 1) + 8 * s))"
    park_mouse
    shot water_title_after $title_rect
    shot water_amount_after $amount_rect
    [ "$(changed water_title water_title_after $title_rect)" = 0 ] || fail "the second cell is not the water after the meals"
    [ "$(changed water_amount water_amount_after $amount_rect)" -gt 0 ] || fail "the water's amount did not fall"

    # Escape closes the view: the map is back.
    xdotool key Escape
    for _ in $(seq 1 50); do
        shot back $sky
        [ "$(share_of back "$cream")" -le 20 ] && break
        sleep 0.1
    done
    [ "$(share_of back "$cream")" -le 20 ] || fail "Escape did not return to the map: $(head -n 4 "$work/back.txt")"
    wait_for_colour back_sea "$blue" $((100 * s * s)) 0 $((16 * s)) "$view_w" $((h - 32 * s)) ||
        fail "no sea on the map after Escape"

    # The ship, seven tiles west and one north of the camp, anchored nearby: its title row
    # opens the deck's view with its cargo, two goods.
    open_menu $((mx - 7 * tile)) $((my - tile))
    choose_row 1 9
    park_mouse
    # The cargo's window stands where the map was.
    wait_for_colour deck "$cream" $((100 * s * 30 * s * 9 / 10)) $((wx + 10 * s)) $((wy + 95 * s)) $((100 * s)) $((30 * s)) ||
        fail "the ship's deck did not open: $(head -n 4 "$work/deck.txt")"
    grid_holds 2 "the ship's cargo"
    # In the shower, rain falls on the sea behind the railing: a picture of light drops over
    # the water, mirrored every quarter second, so the drops jump from one screenshot to
    # another where a clear sky's sea holds still. The band watched lies between the railing's
    # posts, below its top rail and above its bottom one however far it sways.
    band="$((12 * s)) $((top + 242 * s)) $((380 * s)) $((25 * s))"
    [ "$(moving rain_band 5 "$cream" $((25 * s * s)) $band)" -ge 2 ] ||
        fail "no rain on the water around the deck: new light pixels between the railing's posts per screenshot $(tr '\n' '/' < "$work/rain_band.txt")"
fi

if [ "$case_name" = pack ] || [ "$case_name" = pack_scale1 ]; then
    # The inventory window (232 x 186 unscaled), centred in the view's middle third.
    iw=$((232 * s)); ih=$((186 * s))
    ix=$(((view_w - iw) / 2 / 2 * 2)); iy=$(((h / 6 + h / 3 - ih / 2) / 2 * 2))
    # The hands' icons: 4 units inside the slots at (160, 56) and (196, 56).
    left_hand="$((ix + 164 * s)) $((iy + 60 * s)) $((16 * s)) $((16 * s))"
    right_hand="$((ix + 200 * s)) $((iy + 60 * s)) $((16 * s)) $((16 * s))"
    # The free and the total capacity, at the window's foot.
    free_text="$((ix + 8 * s)) $((iy + 158 * s)) $((100 * s)) $((12 * s))"
    capa_text="$((ix + 112 * s)) $((iy + 158 * s)) $((64 * s)) $((12 * s))"
    shot no_inv "$ix" "$iy" "$iw" "$ih"
    [ "$(share_of no_inv "$cream")" -lt 40 ] || fail "a light window is open before I: $(head -n 4 "$work/no_inv.txt")"
    xdotool key i
    wait_for_share inv "$cream" 40 "$ix" "$iy" "$iw" "$ih" || fail "I opened no inventory window: $(head -n 4 "$work/inv.txt")"
    # Sword, berries, flask and herbs in the grid's first four cells: each drawn unlike the
    # empty fifth and sixth, which look alike (the grid's lines only).
    for i in 0 1 2 3 4 5; do python3 "$here/xwdstats.py" "$work/inv.xwd" $(inventory_cell "$i") > "$work/cell$i.txt"; done
    cmp -s "$work/cell4.txt" "$work/cell5.txt" || fail "grid cells 4 and 5 are not both empty"
    for i in 0 1 2 3; do
        cmp -s "$work/cell$i.txt" "$work/cell4.txt" && fail "no icon in grid cell $i: $(head -n 4 "$work/cell$i.txt")"
    done
    # The sword in the left hand; its greyed copy in the right: an icon, drawn unlike the
    # sword's own.
    python3 "$here/xwdstats.py" "$work/inv.xwd" $left_hand > "$work/left.txt"
    python3 "$here/xwdstats.py" "$work/inv.xwd" $right_hand > "$work/right.txt"
    [ "$(ink_of left)" -ge $((20 * s * s)) ] || fail "no sword in the left hand: $(head -n 4 "$work/left.txt")"
    [ "$(ink_of right)" -ge $((20 * s * s)) ] || fail "no greyed copy in the right hand: $(head -n 4 "$work/right.txt")"
    cmp -s "$work/left.txt" "$work/right.txt" && fail "the right hand's copy is not greyed"
    # Both capacities written.
    python3 "$here/xwdstats.py" "$work/inv.xwd" $free_text > "$work/free.txt"
    python3 "$here/xwdstats.py" "$work/inv.xwd" $capa_text > "$work/capa.txt"
    for part in free capa; do
        [ "$(ink_of "$part")" -ge $((8 * s * s)) ] || fail "no $part capacity: $(head -n 4 "$work/$part.txt")"
    done

    # The berries dragged from the grid onto the first quick slot: their icon shows there (6
    # units into the quick column at (122, 56), 2 units down).
    quick0="$((ix + 128 * s)) $((iy + 58 * s)) $((16 * s)) $((16 * s))"
    read -r bx by _ _ <<< "$(inventory_cell 1)"
    grab no_quick
    xdotool mousemove --window "$win" $((bx + 8 * s)) $((by + 8 * s))
    sleep 0.2
    xdotool mousedown 1
    # The game finds what a press hits where the pointer is when it reads the press: a busy
    # game may read it late. So the pointer first moves only 6 pixels, still over the icon,
    # until the icon is seen following it; then on to the slot, released once the icon is
    # drawn over the slot.
    xdotool mousemove --window "$win" $((bx + 8 * s + 6)) $((by + 8 * s))
    wait_for_pixels no_quick drag_begun $((4 * s * s)) $(inventory_cell 1) 50 0.1 || true
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove --window "$win" $((bx + 8 * s + 6 + (ix + 136 * s - bx - 8 * s - 6) * step / 8)) \
            $((by + 8 * s + (iy + 66 * s - by - 8 * s) * step / 8))
        sleep 0.05
    done
    wait_for_pixels no_quick drag_over $((20 * s * s)) $quick0 50 0.1 || true
    xdotool mouseup 1
    park_mouse
    # An icon: a few hundred pixels at scale 2 (the empty slot shows its frame only).
    wait_for_pixels no_quick quick $((20 * s * s)) $quick0 50 0.1 || fail "the dragged berries did not fill the first quick slot"
    # The grid keeps the berries: a quick slot only points at a pack item.
    grab after_drag
    [ "$(changed inv after_drag $(inventory_cell 1))" -lt $((4 * s * s)) ] || fail "the berries left the grid"

    # The berries' popup: its middle under the button's middle, its rows from 14s + 6s pixels
    # below the button's top, s * (13 - s) pixels each: the name, then Eat.
    read -r bx by _ _ <<< "$(inventory_cell 1)"
    grab no_popup
    xdotool mousemove --window "$win" $((bx + 8 * s)) $((by + 8 * s))
    sleep 0.2
    xdotool click 3
    row=$((s * (13 - s)))
    popup_rect="$((bx + 8 * s - 20 * s)) $((by + 14 * s)) $((40 * s)) $((6 * s + 2 * row))"
    wait_for_change no_popup popup $popup_rect || fail "a right click on the berries opened no popup"
    click_and_wait $((bx + 8 * s)) $((by + 14 * s + 6 * s + row * 3 / 2))
    # The eat window (288 x 192 pixels at scales 1 and 2) in the view's middle third: its
    # buttons' row at the foot; "-" once, then Eat.
    cw=288; ch=192
    cx=$(((view_w - cw) / 2 / 2 * 2)); cy=$(((h / 6 + h / 3 - ch / 2) / 2 * 2))
    eat_foot="$cx $((cy + ch - 13 * s)) $cw $((18 * s))"
    wait_for_change no_popup eat_wnd $eat_foot || fail "the popup's Eat row opened no eat window"
    wait_for_rest eat_wnd $eat_foot || true
    click_and_wait $((cx + cw - 32 * s + 10 * s)) $((cy + 56 * s + 9 * s))
    click_and_wait $((cx + cw / 2 - 2 * s + 31 * s)) $((cy + ch - 13 * s + 9 * s)) '^Consume: '
    grep -q '^Consume: 0.50 eaten, 0.70 left$' "$work/out.txt" ||
        fail "not half a unit eaten, 0.7 left: $(grep '^Consume: ' "$work/out.txt")"
    park_mouse
    xdotool key i
    wait_for_share inv_closed "$cream" "<40" "$ix" "$iy" "$iw" "$ih" || fail "I did not close the inventory window"

    # The action bar's second row, Rest: the rest window (200 x 96 unscaled) in the view's
    # middle third; "+" twice from one turn, then Rest.
    panel_x=$((w - 96 * s)); panel_y=$((30 * s))
    rw=$((200 * s)); rh=$((96 * s))
    rx=$(((view_w - rw) / 2 / 2 * 2)); ry=$(((h / 6 + h / 3 - rh / 2) / 2 * 2))
    click_and_wait $((panel_x + 2 * s + 45 * s)) $((panel_y + 124 * s + 9 * s + 9 * s / 2))
    wait_for_share rest "$cream" 40 "$rx" "$ry" "$rw" "$rh" || fail "the Rest row opened no rest window: $(head -n 4 "$work/rest.txt")"
    duration="$((rx + 12 * s)) $((ry + 32 * s)) $((120 * s)) $((12 * s))"
    for n in 2 3; do
        grab "before_$n"
        click_and_wait $((rx + 176 * s)) $((ry + 38 * s))
        # One digit changes: a few dozen pixels.
        wait_for_pixels "before_$n" "after_$n" $((4 * s * s)) $duration 50 0.1 ||
            fail "\"+\" did not change the rest's length to $n"
    done
    B=$((394 * rw / 1000 / s * s))
    click_and_wait $((rx + rw / 2 + 2 * s + B / 2)) $((ry + rh - 13 * s + 9 * s)) '^Rest: '
    grep -q '^Rest: member 0 rests 3 turns$' "$work/out.txt" || fail "not 3 turns of rest: $(grep '^Rest: ' "$work/out.txt")"

    # The bush one tile south-east of the member: a right click there opens the context menu
    # above the pointer, whose bush title row opens the inspection window (208 x 68 unscaled)
    # pinned by its bottom centre 16 units above the bush's middle.
    park_mouse
    grab no_inspect
    bush_x=$((mx + tile)); bush_y=$((my + tile))
    open_menu "$bush_x" "$bush_y"
    # Rows of s * (13 - s) pixels from 6 units below the window's top: the header, then the
    # bush's title row (entry 9).
    [ "$menu_rows" -ge 2 ] || fail "the bush's menu ($menu_x $menu_y $menu_w $menu_h) has no room for a row under its header"
    choose_row 1 9
    park_mouse
    pw=$((208 * s)); ph=$((68 * s))
    px=$((bush_x - pw / 2)); py=$((bush_y - 16 * s - ph))
    around="$((px - 40 * s)) $((py - 40 * s)) $((pw + 80 * s)) $((ph + 80 * s))"
    wait_for_change no_inspect inspect $around || fail "the bush's title row opened no inspection window"
    wait_for_rest inspect $around || true
    read -r ibx iby ibw ibh <<< "$(changed no_inspect inspect $around --box $((100 * s)))"
    for d in "$((ibx - px))" "$((iby - py))" "$((ibw - pw))" "$((ibh - ph))"; do
        [ "${d#-}" -le $((2 * s)) ] ||
            fail "the inspection window ($ibx $iby $ibw $ibh) is not pinned over the bush ($px $py $pw $ph)"
    done
    shot inspect_wnd "$px" "$py" "$pw" "$ph"
    [ "$(share_of inspect_wnd "$cream")" -ge 40 ] || fail "no inspection window over the bush: $(head -n 4 "$work/inspect_wnd.txt")"
    # Holding S scrolls the view down: the land left of the window moves up, and the window
    # with it, still over the bush. (Down the view, the inventory's hint lies over the map.)
    land_left="0 $((16 * s)) $((px - 8 * s)) $((h - 32 * s))"
    python3 "$here/xwdshift.py" --settle "$win" "$work/unscrolled.xwd" $land_left || fail "the view never came to rest"
    xdotool keydown s
    python3 "$here/xwdshift.py" --until-moved "$win" "$work/unscrolled.xwd" $land_left > /dev/null ||
        { xdotool keyup s; fail "holding S did not scroll the view"; }
    xdotool keyup s
    python3 "$here/xwdshift.py" --settle "$win" "$work/scrolled.xwd" $land_left || fail "the view never came to rest"
    read -r dx dy <<< "$(python3 "$here/xwdshift.py" "$work/unscrolled.xwd" "$work/scrolled.xwd" $land_left)"
    # Up to about 200 pixels: the window stays below the menu bar.
    [ "$dx" = 0 ] && [ "$dy" -le $((-4 * s)) ] && [ $((py + dy)) -ge $((16 * s)) ] ||
        fail "holding S moved the land by $dx $dy"
    # The window's colours, counted where it stood and where it should stand now, agree.
    python3 "$here/xwdstats.py" "$work/unscrolled.xwd" "$px" "$py" "$pw" "$ph" > "$work/unscrolled_wnd.txt"
    python3 "$here/xwdstats.py" "$work/scrolled.xwd" "$px" "$((py + dy))" "$pw" "$ph" > "$work/scrolled_wnd.txt"
    cmp -s "$work/unscrolled_wnd.txt" "$work/scrolled_wnd.txt" ||
        fail "the inspection window did not move ${dy#-} pixels up with the map: $(head -n 3 "$work/unscrolled_wnd.txt" | tr '\n' /) vs $(head -n 3 "$work/scrolled_wnd.txt" | tr '\n' /)"
    # A right click on the map, away from the window, closes every pinned window and opens no
    # menu.
    asked=$(grep -c '^populateContextSensitiveActionMenu$' "$work/out.txt" || true)
    xdotool mousemove --window "$win" $((view_w / 8)) $((h / 2))
    sleep 0.2
    xdotool click 3
    # The pointer stays on the map until then: a busy game reads the click where it is by then.
    wait_for_share unpinned "$cream" "<40" "$px" "$((py + dy))" "$pw" "$ph" || true
    park_mouse
    [ "$(share_of unpinned "$cream")" -lt 40 ] || fail "a right click did not close the inspection window"
    [ "$(grep -c '^populateContextSensitiveActionMenu$' "$work/out.txt" || true)" = "$asked" ] ||
        fail "the right click that closed the inspection window opened a menu"

    # The resting member offers no training: the next member (the side panel's arrow right of
    # the portrait) does, in the action bar's fourth row. The add-skill window (206 x 206
    # unscaled) stands left of the side panel, 30 units down, its first skill chosen; its
    # Train button starts the training.
    park_mouse
    grab one_member
    click_and_wait $((w - 97 * s + 2 + 95 * s - 9 * s)) $((30 * s + 50 * s))
    park_mouse
    wait_for_change one_member other_member $((w - 97 * s)) $((30 * s)) $((97 * s)) $((80 * s)) ||
        fail "the arrow did not select the next member"
    aw=$((206 * s)); ax=$((w - 97 * s - aw - 17 * s)); ay=$((30 * s))
    shot no_train "$ax" "$ay" "$aw" "$aw"
    click_and_wait $((panel_x + 2 * s + 45 * s)) $((panel_y + 124 * s + 3 * 9 * s + 9 * s / 2))
    wait_for_share train "$cream" 40 "$ax" "$ay" "$aw" "$aw" || fail "the Train skill row opened no add-skill window: $(head -n 4 "$work/train.txt")"
    click_and_wait $((ax + 164 * s)) $((ay + 202 * s)) '^Train skill: '
    grep -q '^Train skill: member [0-9]* trains skill [0-9]* for [0-9]* turns$' "$work/out.txt" ||
        fail "no training started: $(grep '^Train skill: ' "$work/out.txt")"
fi

if [ "$case_name" = berries ] || [ "$case_name" = berries_scale1 ]; then
    # A left click at (X, Y). The game looks for what a click hits where the pointer is when
    # it reads the click, which a busy game does late: the pointer stays there until the
    # click's effect is seen, and only then is parked.
    press() { # X Y
        xdotool mousemove --window "$win" "$1" "$2"
        sleep 0.2
        xdotool click 1
    }

    # The side panel's stats tab (the second of the three sticking out left of the panel)
    # lists the attributes, strength first, its value right-aligned at the panel's edge.
    panel_x=$((w - 96 * s)); panel_y=$((30 * s))
    strength="$((panel_x + 71 * s)) $((panel_y + 124 * s)) $((20 * s)) $((9 * s))"
    grab actions_tab
    press $((panel_x - 4 * s)) $((panel_y + 136 * s + 7 * s))
    wait_for_pixels actions_tab stats_tab $((4 * s * s)) $strength || fail "the stats tab shows no strength"
    park_mouse
    grab stats_before
    # Under the view: the member's moves left in the middle, above the experience row, and the
    # experience bar's holder, centred, with the level right-aligned in its text 188 units in
    # and 8 above it.
    moves_text="$((view_w / 2 - 36 * s)) $((h - 28 * s)) $((72 * s)) $((12 * s))"
    xp_x=$(((w - 392 * s + 2) / 2))
    level_text="$((xp_x + 188 * s)) $((h - 18 * s)) $((100 * s)) $((10 * s))"
    # An information message (233 units wide) stands centred under the view's middle, its
    # lower edge 30 units above the window's, its Okay button 12 units above that edge.
    info_x=$(((view_w - 233 * s) / 2 / 2 * 2))
    info_rect="$info_x $((h - 70 * s)) $((233 * s)) $((40 * s))"
    okay_x=$((info_x + 233 * s / 2)); okay_y=$((h - 33 * s))
    # Okay closes the message.
    dismiss() {
        press "$okay_x" "$okay_y"
        wait_for_share message_gone "$cream" "<40" $info_rect || fail "Okay did not close the message"
        park_mouse
    }

    # The bush one tile south-east of the member, and its inspection window (208 x 68
    # unscaled) pinned by its bottom centre 16 units above the bush's middle; the take button
    # at (168, 36) of it, 32 x 15.
    bush_x=$((mx + tile)); bush_y=$((my + tile))
    pw=$((208 * s)); ph=$((68 * s))
    px=$((bush_x - pw / 2)); py=$((bush_y - 16 * s - ph))
    take_x=$((px + 184 * s)); take_y=$((py + 43 * s))
    # The resource pick-up window (180 x 116 unscaled) in the view's middle third; the band of
    # it below the inspection window; its Take button right of the middle on its foot.
    rw=$((180 * s)); rh=$((116 * s))
    rx=$(((view_w - rw) / 2 / 2 * 2)); ry=$(((h / 6 + h / 3 - rh / 2) / 2 * 2))
    below="$rx $((py + ph + 4 * s)) $rw $((ry + rh - py - ph - 4 * s))"

    # The bush's title row, ROW of the bush's menu, opens its inspection window.
    open_bush_inspection() { # ROW
        park_mouse
        open_menu "$bush_x" "$bush_y"
        choose_row "$1" 9
        park_mouse
        wait_for_share inspect_wnd "$cream" 40 "$px" "$py" "$pw" "$ph" ||
            fail "the bush's title row opened no inspection window over the bush: $(head -n 4 "$work/inspect_wnd.txt")"
    }

    # From beside the bush the menu offers "Move to" under its header, then the bush; the
    # inspection window's take button only tells the member to stand on the bush first: a
    # message, and no pick-up window.
    open_bush_inspection 2
    [ "$menu_rows" -ge 3 ] || fail "the bush's menu ($menu_x $menu_y $menu_w $menu_h) has no room for Move to and the bush"
    grab no_message
    press "$take_x" "$take_y"
    wait_for_share far_take "$cream" 40 $info_rect || fail "the take button beside the bush showed no message"
    park_mouse
    grab far_take
    [ "$(changed no_message far_take $below)" -lt $((20 * s * s)) ] ||
        fail "the take button beside the bush opened a window"
    dismiss
    # A right click on the map away from the window unpins it.
    xdotool mousemove --window "$win" $((view_w / 8)) $((h / 2))
    sleep 0.2
    xdotool click 3
    wait_for_share unpinned "$cream" "<40" "$px" "$py" "$pw" "$ph" || fail "a right click did not close the inspection window"
    park_mouse

    # "Move to" walks the member onto the bush's tile in one diagonal step: its sprite comes
    # there, and the moves left drop from 3 to 2 as the step ends.
    grab before_walk
    open_menu "$bush_x" "$bush_y"
    choose_row 1 1
    park_mouse
    wait_for_pixels before_walk walked $((20 * s * s)) $(member_rect "$bush_x" "$bush_y") ||
        fail "the member did not walk onto the bush"
    wait_for_pixels before_walk step_done $((4 * s * s)) $moves_text || fail "the member's step onto the bush never ended"

    # On the bush the menu names the bush under its header; the take button opens the pick-up
    # window.
    open_bush_inspection 1
    press "$take_x" "$take_y"
    wait_for_share pickup "$cream" 40 $below || fail "the take button on the bush opened no pick-up window: $(head -n 4 "$work/pickup.txt")"
    park_mouse

    # Take: the berries' experience lifts the member past 100: the level shown under the view
    # rises, and the level-up window (220 x 200 unscaled) opens in the view's middle third,
    # over where the pick-up window stood and below it.
    lw=$((220 * s)); lh=$((200 * s))
    lx=$(((view_w - lw) / 2 / 2 * 2)); ly=$(((h / 6 + h / 3 - lh / 2) / 2 * 2))
    lower_band="$lx $((ry + rh + 4 * s)) $lw $((ly + lh - ry - rh - 4 * s))"
    grab no_levelup
    press $((rx + rw / 2 + 3 * s + 75 * s / 2)) $((ry + rh - 13 * s + 9 * s))
    wait_for_pixels no_levelup level_two $((4 * s * s)) $level_text || fail "taking the berries raised no level"
    park_mouse
    wait_for_share levelup "$cream" 40 $lower_band || fail "no level-up window: $(head -n 4 "$work/levelup.txt")"
    # The pick-up window offered the whole yield: the emptied bush's inspection window closes
    # (its right end stands out beside the level-up window).
    wait_for_share emptied "$cream" "<40" $((lx + lw + 4 * s)) "$py" $((px + pw - lx - lw - 4 * s)) "$ph" ||
        fail "the emptied bush's inspection window stayed open: $(head -n 4 "$work/emptied.txt")"
    wait_for_rest levelup_still "$lx" "$ly" "$lw" "$lh" || fail "the level-up window never came to rest"

    # Done with the two points still to give: a message, and the window stays as it was.
    done_x=$((lx + lw / 2)); done_y=$((ly + lh - 13 * s + 9 * s))
    above_done="$lx $ly $lw $((lh - 20 * s))"
    press "$done_x" "$done_y"
    wait_for_share refused "$cream" 40 $info_rect || fail "Done with points left showed no message"
    park_mouse
    grab refused
    [ "$(changed levelup_still refused $above_done)" -lt $((4 * s * s)) ] ||
        fail "Done with points left changed the level-up window"
    dismiss

    # "+" on strength twice: the points left and strength's addition change each time.
    avail="$((lx + 140 * s)) $((ly + 62 * s)) $((68 * s)) $((12 * s))"
    added="$((lx + 122 * s)) $((ly + 83 * s)) $((32 * s)) $((12 * s))"
    for n in 1 2; do
        grab "before_inc$n"
        press $((lx + 196 * s)) $((ly + 89 * s))
        wait_for_pixels "before_inc$n" "inc$n" $((4 * s * s)) $avail || fail "\"+\" $n did not change the points left"
        wait_for_pixels "before_inc$n" "inc$n" $((4 * s * s)) $added || fail "\"+\" $n did not change strength's addition"
        park_mouse
    done

    # Done with every point given: the window closes, and the stats tab shows strength raised.
    press "$done_x" "$done_y"
    wait_for_share applied "$cream" "<40" $lower_band || fail "Done with every point given did not close the level-up window"
    park_mouse
    wait_for_pixels stats_before stats_after $((4 * s * s)) $strength || fail "the stats tab does not show strength raised"
fi

if [ "$case_name" = fish ] || [ "$case_name" = fish_scale1 ]; then
    # Finds the window that opened between BEFORE and NAME near X Y W H (where it should
    # stand) and fails unless it stands there, give or take 2 units.
    fish_window_at() { # BEFORE NAME WHAT X Y W H
        local around box bx by bw bh d
        around="$(($4 - 40 * s)) $(($5 - 40 * s)) $(($6 + 80 * s)) $(($7 + 80 * s))"
        wait_for_change "$1" "$2" $around || fail "no $3 opened"
        wait_for_rest "$2" $around || true
        box=$(changed "$1" "$2" $around --box $((60 * s)))
        [ "$box" != none ] || fail "no $3 opened"
        read -r bx by bw bh <<< "$box"
        for d in "$((bx - $4))" "$((by - $5))" "$((bw - $6))" "$((bh - $7))"; do
            [ "${d#-}" -le $((2 * s)) ] || fail "the $3 ($box) is not at ($4 $5 $6 $7)"
        done
    }

    # The felled tree east of the member: its context menu's rows are the header and the
    # tree's title, which opens the inspection window (208 x 68 unscaled) pinned by its bottom
    # centre 16 units above the tree's middle. It shows the tree's two resources, wood and
    # bark: two icons in its grid (8, 22), 17-unit cells from 4 pixels in, the third cell empty.
    park_mouse
    grab no_tree_wnd
    tree_x=$((mx + tile)); tree_y=$my
    open_menu "$tree_x" "$tree_y"
    [ "$menu_rows" = 2 ] || fail "the felled tree's menu holds $menu_rows rows, not its header and title"
    choose_row 1 9
    park_mouse
    tw=$((208 * s)); th=$((68 * s))
    tx=$((tree_x - tw / 2)); ty=$((tree_y - 16 * s - th))
    fish_window_at no_tree_wnd tree_wnd "inspection window over the felled tree" "$tx" "$ty" "$tw" "$th"
    resource_icon() { echo "$((tx + 8 * s + 4 + 17 * s * $1)) $((ty + 22 * s + 4)) $((16 * s)) $((16 * s))"; }
    for k in 0 1 2 3; do python3 "$here/xwdstats.py" "$work/tree_wnd.xwd" $(resource_icon "$k") > "$work/resource$k.txt"; done
    cmp -s "$work/resource2.txt" "$work/resource3.txt" || fail "the felled tree shows more than two resources"
    for k in 0 1; do
        cmp -s "$work/resource$k.txt" "$work/resource2.txt" && fail "no icon of resource $k in the felled tree's window"
    done
    # Its title and the chosen resource's name are written.
    shot tree_title "$((tx + 4 * s))" "$((ty + 2 * s))" "$((tw - 8 * s))" $((14 * s))
    shot tree_resource "$((tx + 86 * s))" "$((ty + 22 * s))" $((76 * s)) $((28 * s))
    for part in tree_title tree_resource; do
        [ "$(ink_of "$part")" -ge $((8 * s * s)) ] || fail "nothing written in $part: $(head -n 4 "$work/$part.txt")"
    done
    # A right click on the map, away from it, closes it.
    xdotool mousemove --window "$win" $((view_w / 8)) $((h / 2))
    sleep 0.2
    xdotool click 3
    park_mouse
    wait_for_pixels no_tree_wnd tree_closed "<$((tw * th / 20))" "$tx" "$ty" "$tw" "$th" ||
        fail "a right click did not close the felled tree's window"

    # The campsite west of the member, nobody inside: its menu's rows are the header, "Walk
    # here", the campsite's title and "Go inside"; the title opens the campsite's view. Where
    # the view's picture lies (its left and top edges snapped to the scale) and its storage's
    # window beside it, with the grid of 17-pixel cells, six a row, each holding a 16-pixel
    # button 4 pixels in: the fish, then the tent.
    left0=$(( (w - 600 * s) / 2 - 97 * s / 2 )); left=$((left0 - left0 % s))
    top0=$(( (h - 350 * s) / 2 + 8 * s )); top=$((top0 - top0 % s))
    wx=$(( (left > 0 ? left : 0) + 470 * s ))
    [ "$wx" -gt $((w - 135 * s - 97 * s)) ] && wx=$((w - 135 * s - 97 * s))
    wy=$(( top > 13 * s ? top : 13 * s )); wy=$((wy + 16 * s))
    store_cell() { echo "$((wx + 13 * s + 17 * s * ($1 % 6) + 4 + 4 * s)) $((wy + 58 * s + 17 * s * ($1 / 6) + 4 + 4 * s)) $((8 * s)) $((8 * s))"; }
    store_amount="$((wx + 8 * s)) $((wy + 38 * s)) $((78 * s)) $((12 * s))"
    grab no_camp
    open_menu $((mx - tile)) "$my"
    [ "$menu_rows" = 4 ] || fail "the campsite's menu holds $menu_rows rows, not 4"
    choose_row 2 9
    park_mouse
    wait_for_change no_camp camp_view "$wx" "$wy" $((132 * s)) $((172 * s)) || fail "the campsite's title row opened no view"
    wait_for_rest camp_view "$wx" "$wy" $((132 * s)) $((172 * s)) || true
    for n in 0 1 2; do
        shot "store$n" $(store_cell "$n")
        if [ "$n" -lt 2 ]; then
            [ "$(share_of "store$n" "$cream")" -le 85 ] || fail "cell $n of the campsite's storage is empty: $(head -n 3 "$work/store$n.txt")"
        else
            [ "$(share_of "store$n" "$cream")" = 100 ] || fail "cell $n of the campsite's storage is not empty: $(head -n 3 "$work/store$n.txt")"
        fi
    done

    # I opens the inventory window (232 x 186 unscaled) beside the view: where it would stand
    # in the view's middle, 65 units further left. The member's pack is empty: its grid is
    # hidden behind the words that say so.
    iw=$((232 * s)); ih=$((186 * s))
    ix=$(((view_w - iw) / 2 / 2 * 2)); iy=$(((h / 6 + h / 3 - ih / 2) / 2 * 2))
    ix=$((ix - (ix < 65 * s ? ix : 65 * s)))
    grab no_inv
    xdotool key i
    # Its close button stands out 5 units below its lower edge.
    fish_window_at no_inv inv "inventory window beside the campsite's view" "$ix" "$iy" "$iw" $((ih + 5 * s))

    # The fish dragged from the storage onto the pack's grid opens the item pick-up window
    # (180 x 116 unscaled) in the view's middle: the fish's name and amount, "-", "+", the
    # chosen amount from 0, and on its lower edge the cancel and take buttons (75 x 18 units,
    # 78 units left of the middle and 3 right of it, standing out 5 units below it).
    read -r fx fy _ _ <<< "$(store_cell 0)"
    drop_x=$((ix + 8 * s + 53 * s)); drop_y=$((iy + 56 * s + 44 * s))
    park_mouse
    grab no_pickup
    xdotool mousemove --window "$win" $((fx + 4 * s)) $((fy + 4 * s))
    sleep 0.2
    xdotool mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove --window "$win" $((fx + 4 * s + (drop_x - fx - 4 * s) * step / 8)) \
            $((fy + 4 * s + (drop_y - fy - 4 * s) * step / 8))
        sleep 0.05
    done
    sleep 0.2
    xdotool mouseup 1
    park_mouse
    pw=$((180 * s)); ph=$((116 * s))
    px=$(((view_w - pw) / 2 / 2 * 2)); py=$(((h / 6 + h / 3 - ph / 2) / 2 * 2))
    fish_window_at no_pickup pickup "item pick-up window" "$px" "$py" "$pw" $((ph + 5 * s))
    [ "$(grep -c '^Pick-up: ' "$work/out.txt" || true)" = 0 ] || fail "the drop took fish without asking"
    cancel_rect="$((px + pw / 2 - 78 * s)) $((py + ph - 13 * s)) $((75 * s)) $((18 * s))"
    take_rect="$((px + pw / 2 + 3 * s)) $((py + ph - 13 * s)) $((75 * s)) $((18 * s))"
    name_rect="$((px + 36 * s)) $((py + 9 * s)) $((136 * s)) $((12 * s))"
    offer_rect="$((px + 36 * s)) $((py + 21 * s)) $((136 * s)) $((12 * s))"
    chosen_rect="$((px + 34 * s)) $((py + 43 * s)) $((112 * s)) $((12 * s))"
    for part in cancel take name offer chosen; do
        rect_var="${part}_rect"
        python3 "$here/xwdstats.py" "$work/pickup.xwd" ${!rect_var} > "$work/pickup_$part.txt"
        [ "$(ink_of "pickup_$part")" -ge $((8 * s * s)) ] || fail "nothing in the pick-up window's $part: $(head -n 4 "$work/pickup_$part.txt")"
    done
    # The two buttons carry different words.
    cmp -s "$work/pickup_cancel.txt" "$work/pickup_take.txt" && fail "the cancel and take buttons look alike"

    # "+" twice chooses one unit; take moves it into the pack: the window closes, the fish
    # shows in the pack's first cell and the storage keeps two units.
    for n in 1 2; do
        grab "chosen_before$n"
        click_and_wait $((px + 160 * s)) $((py + 49 * s))
        wait_for_pixels "chosen_before$n" "chosen_after$n" $((4 * s * s)) $chosen_rect 50 0.1 || fail "\"+\" $n did not change the chosen amount"
    done
    read -r bx by bw bh <<< "$take_rect"
    click_and_wait $((bx + bw / 2)) $((by + bh / 2)) '^Pick-up: '
    grep -q '^Pick-up: 1.00 of item 45 taken, 2.00 left$' "$work/out.txt" ||
        fail "not one unit of fish taken, two left: $(grep '^Pick-up: ' "$work/out.txt")"
    park_mouse
    wait_for_pixels no_pickup pickup_closed "<$((8 * s * s))" $take_rect || fail "the pick-up window did not close after the take"
    wait_for_pixels inv taken $((20 * s * s)) $(inventory_cell 0) 50 0.1 || fail "the taken fish does not show in the pack's first cell"
    # The grid now shows, the fish in its first cell, the fifth and sixth empty alike.
    for n in 0 4 5; do python3 "$here/xwdstats.py" "$work/taken.xwd" $(inventory_cell "$n") > "$work/pack$n.txt"; done
    cmp -s "$work/pack4.txt" "$work/pack5.txt" || fail "the pack's fifth or sixth cell is not empty"
    cmp -s "$work/pack0.txt" "$work/pack4.txt" && fail "no fish in the pack's first cell"
    shot store_after $(store_cell 0)
    [ "$(share_of store_after "$cream")" -le 85 ] || fail "the fish left the campsite's storage"
    [ "$(changed camp_view taken $store_amount)" -ge $((5 * s * s)) ] || fail "the storage's amount of fish did not change"
fi

close_window
echo "island $case_name: ok"

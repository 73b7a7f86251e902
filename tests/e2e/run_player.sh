#!/usr/bin/env bash
# What a player meets on the fixture island, through the title screen's "Load game":
#   run_player.sh CASE SCALE GAME XCLOSE DATA ISLAND_SAVE
#   CASE bear: the bear save. The live bear's title row opens its inspection window, whose
#              take button only answers with a message: nothing of a living animal can be
#              taken. Escape closes the inspection window, and an open menu of the menu bar.
#   CASE dying: the dying save (the selected member at the end of its strength beside the
#              bear). "Attack" on the bear: the bear's blow kills the member, the selection
#              passes to the living member, whose side panel shows instead of a gravestone, and
#              "Move to" walks the living member, not the dead one.
#   CASE windows: the island's save. The settings menu's scroll-speed window is as wide as its
#              controls (165 units at every scale) and Escape closes it; the help menu's about
#              window opens and Escape closes it.
#   CASE turns: the island's save. The member walks, the turn ends: the land seen at the load
#              stays drawn (the village on the west side with it) instead of going black.
set -euo pipefail
case_name="$1"; s="$2"; game="$3"; xclose="$4"; data="$5"; island="$6"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_steps.sh"
begin_run "player $case_name scale $s" '^(SpriteManager)\|^(SoundManager)'

cp -r "$data" "$work/data"
rm -rf "$work/data/savegames"
mkdir -p "$work/data/savegames"
cp "$island" "$work/data/savegames/$(basename "$island")"
printf '%s\n' fullscreen=no width=1280 height=720 scale=$s fpslimit=yes lang=en music=no sfx=no \
    notifications=yes welcomeshown=yes viewfollow=no mousemapscroll=no mouseinvscroll=yes \
    scrollspeed=4 warmcolors=no pal=0 > "$work/data/conf.dat"
w=1280; h=720
cream="232,221,194"; blue="74,101,134"; green="92,155,70"; dark="44,40,36"

view_w=$((w - 97 * s))
tile=$((32 * s))
mx=$((view_w / 2)); my=$((h / 2))

shot() { # NAME [X Y W H]: colour counts of the window or of a rectangle of it
    xwd -silent -id "$win" > "$work/$1.xwd" || fail "screenshot failed"
    python3 "$here/xwdstats.py" "$work/$1.xwd" "${@:2}" > "$work/$1.txt"
}
grab() { xwd -silent -id "$win" > "$work/$1.xwd" || fail "screenshot failed"; }
share_of() { # NAME R,G,B
    awk -v c="$2" 'NR == 1 {next} {total += $2} $1 == c {n = $2} END {print total ? int(100 * n / total) : 0}' "$work/$1.txt"
}
changed() { python3 "$here/xwddiff.py" "$work/$1.xwd" "$work/$2.xwd" "${@:3}"; }
park_mouse() { xdotool mousemove --window "$win" $((w - 40)) $((h / 2)); sleep 0.3; }
count_of() { awk -v c="$2" 'NR > 1 && $1 == c {n = $2} END {print n + 0}' "$work/$1.txt"; }
# Screenshots NAME of the rectangle until MEASURE (share_of: per cent, count_of: pixels) of
# COLOUR passes TEST ("N" at least N, "<N" below N); status 1 when it never does by the deadline.
wait_for_colour() { # MEASURE NAME COLOUR TEST X Y W H
    local value end=$((SECONDS + E2E_WAIT))
    while before "$end"; do
        shot "$2" "${@:5}"
        value=$("$1" "$2" "$3")
        case $4 in
        "<"*) [ "$value" -lt "${4#<}" ] && return 0 ;;
        *) [ "$value" -ge "$4" ] && return 0 ;;
        esac
        sleep 0.1
    done
    return 1
}
wait_for_share() { wait_for_colour share_of "$@"; } # NAME COLOUR TEST X Y W H
wait_for_count() { wait_for_colour count_of "$@"; } # NAME COLOUR TEST X Y W H
# Screenshots NAME until more than 200 pixels of the rectangle differ from BEFORE.
wait_for_change() { # BEFORE NAME X Y W H
    grab "$2"
    [ "$(changed "$1" "$2" "${@:3}")" -gt 200 ] && return 0
    python3 "$here/xwddiff.py" --until-changed "$win" "$work/$1.xwd" "$work/$2.xwd" "${@:3}"
}
member_rect() { echo "$(($1 - tile / 2)) $(($2 - tile)) $tile $tile"; }
rows=$(( (13 - s) * s ))
# Opens the context menu with a right click at (X, Y); sets menu_x, menu_y, menu_w, menu_h.
open_menu() { # X Y
    xdotool mousemove --window "$win" "$1" "$2"
    sleep 0.3
    grab menu_before
    local asked box=none
    asked=$(grep -c '^populateContextSensitiveActionMenu$' "$work/out.txt" || true)
    xdotool click 3
    wait_for_more '^populateContextSensitiveActionMenu$' "$asked" "a right click at ($1, $2) opened no menu"
    local end=$((SECONDS + E2E_WAIT))
    while before "$end"; do
        sleep 0.1
        grab menu_after
        box=$(changed menu_before menu_after $(($1 - 200)) $(($2 - 300)) 400 $((300 + 8 * s)) --box $((40 * s)))
        [ "$box" != none ] && break
    done
    [ "$box" != none ] || fail "no menu window appeared near the pointer at ($1, $2)"
    read -r menu_x menu_y menu_w menu_h <<< "$box"
    menu_rows=$(( (menu_h - 13 * s) / rows ))
    # The menu is pinned by its bottom centre at the pointer: its middle is the pointer's x,
    # whatever else moved beside it on the rows the box covers.
    menu_cx=$1
}
# Clicks row ROW (0 the header) of the open menu and checks that the game carried out entry ID.
choose_row() { # ROW ID
    local done_before chosen
    done_before=$(grep -c '^handleContextAction = ' "$work/out.txt" || true)
    click_and_wait "$menu_cx" $((menu_y + 6 * s + $1 * rows + rows / 2))
    wait_for_more '^handleContextAction = ' "$done_before" "row $1 of the menu ($menu_rows rows) was not carried out"
    chosen=$(grep '^handleContextAction = ' "$work/out.txt" | tail -n 1)
    [ "$chosen" = "handleContextAction = $2" ] || fail "row $1 carried out [$chosen], not entry $2"
}
# The row of the open menu that carries out entry ID: tries each row from the last.
press_key() { xdotool key --window "$win" "$1"; sleep 0.3; }

start_program "$game"
wait_for_window "Derorariv" "^Mainmenu init$"
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
nx=$((w / 2 - 78 * s)); ny=$((h * 8 / 10 - 116 * s + 5 * s))
wait_for_share menu "$cream" 40 "$nx" "$ny" $((156 * s)) $((116 * s)) || fail "no title menu"
grab title
click_and_wait $((w / 2)) $((ny + 35 * s + 19 * s / 2))
lx=$(((w - 240 * s) / 2)); ly=$(((h - 196 * s) / 2))
wait_for_share loadwnd "$cream" 30 "$lx" "$ly" $((240 * s)) $((196 * s)) || fail "the load window did not open"
click_and_wait $((lx + 12 * s + 40)) $((ly + 24 * s + 6 * s))
click_and_wait $((lx + (12 + 50) * s)) $((ly + (168 + 9) * s)) '^Game restored!$'
park_mouse
wait_for_share hud "$cream" $((s + 1)) $((view_w + 4)) 0 $((97 * s - 4)) "$h" || fail "no side panel"
wait_for_share map "$green" 10 0 $((16 * s)) "$view_w" $((h - 16 * s)) ||
    fail "no land in the view: $(head -n 5 "$work/map.txt")"
grab loaded

press() { # X Y
    xdotool mousemove --window "$win" "$1" "$2"
    sleep 0.2
    xdotool click 1
}
# An information message (233 units wide) stands centred under the view's middle, its lower
# edge 30 units above the window's, its Okay button 12 units above that edge.
info_x=$(((view_w - 233 * s) / 2 / 2 * 2))
info_rect="$info_x $((h - 70 * s)) $((233 * s)) $((40 * s))"
okay_x=$((info_x + 233 * s / 2)); okay_y=$((h - 33 * s))

if [ "$case_name" = bear ]; then
    # The bear stands one tile west and one south of the member. Its menu: the header, "Walk
    # here", "Set up camp here", the animal's title row (entry 9), "Attack".
    bx=$((mx - tile)); by=$((my + tile))
    park_mouse
    grab no_inspect
    open_menu "$bx" "$by"
    grab bear_menu
    choose_row $((menu_rows - 2)) 9
    park_mouse
    # The inspection window (208 x 68 unscaled) pinned by its bottom centre 16 units above the
    # bear's middle; its take button at (168, 36), 32 x 15.
    pw=$((208 * s)); ph=$((68 * s))
    px=$((bx - pw / 2)); py=$((by - 16 * s - ph))
    wait_for_share inspect_wnd "$cream" 40 "$px" "$py" "$pw" "$ph" ||
        fail "the bear's title row opened no inspection window: $(head -n 4 "$work/inspect_wnd.txt")"
    grab inspect
    # The take button of a living animal is the disabled one: pressed, it only tells that the
    # animal must be killed first; no pick-up window opens.
    grab no_message
    press $((px + 184 * s)) $((py + 43 * s))
    wait_for_share take_message "$cream" 40 $info_rect || fail "the live bear's take button showed no message"
    park_mouse
    grab take_message
    rw=$((180 * s)); rh=$((116 * s))
    rx=$(((view_w - rw) / 2 / 2 * 2)); ry=$(((h / 6 + h / 3 - rh / 2) / 2 * 2))
    [ "$(changed no_message take_message "$rx" $((py + ph + 4 * s)) "$rw" $((ry + rh - py - ph - 4 * s)))" -lt $((20 * s * s)) ] ||
        fail "the live bear's take button opened a window"
    press $((okay_x)) $((okay_y))
    wait_for_share message_gone "$cream" "<40" $info_rect || fail "Okay did not close the message"
    park_mouse
    # Escape closes the inspection window.
    press_key Escape
    wait_for_share escaped "$cream" "<40" "$px" "$py" "$pw" "$ph" || fail "Escape did not close the inspection window"
    grab escaped

    # Escape closes an open menu of the menu bar: File, at the bar's left end, its rows written
    # in the light colour, which the map under it (sea, or the dark beyond the world) lacks.
    file_rect="$((4 * s)) $((18 * s)) $((90 * s)) $((44 * s))"
    press $((12 * s)) $((6 * s))
    park_mouse
    wait_for_count file_menu "$cream" $((100 * s * s)) $file_rect || fail "File opened no menu: $(head -n 4 "$work/file_menu.txt")"
    press_key Escape
    wait_for_count file_closed "$cream" "<$((20 * s * s))" $file_rect ||
        fail "Escape did not close the File menu: $(head -n 4 "$work/file_closed.txt")"
fi

if [ "$case_name" = dying ]; then
    # The side panel: the member at its top, the action bar's rows further down.
    panel_x=$((w - 96 * s)); panel_y=$((30 * s))
    # The member's name, portrait and profession.
    name_rect="$((panel_x + 4 * s)) $((panel_y + 2 * s)) $((88 * s)) $((80 * s))"
    actions_rect="$((panel_x + 2 * s)) $((panel_y + 124 * s)) $((91 * s)) $((9 * s))"
    grab alive
    # "Attack", the last row of the bear's tile: the member walks onto it and strikes, and the
    # bear's blow kills it.
    bx=$((mx - tile)); by=$((my + tile))
    open_menu "$bx" "$by"
    choose_row $((menu_rows - 1)) 12
    park_mouse
    wait_for_line '^Member [0-9]* died$' "the bear's blow did not kill the member" 60
    # The selection passes to the living member: its name in the side panel, its actions listed.
    wait_for_change alive dead $name_rect || fail "the side panel still shows the dead member"
    sleep 1
    park_mouse
    grab dead
    shot actions $actions_rect
    [ "$(($(wc -l < "$work/actions.txt") - 1))" -ge 2 ] || fail "the living member's action bar lists nothing"
    # "Walk here" on the tile south of the living member (two tiles east of the dead one) walks
    # the living member there.
    ox=$((mx + 2 * tile)); oy=$((my + tile))
    grab before_walk
    open_menu "$ox" "$oy"
    choose_row 1 1
    park_mouse
    wait_for_change before_walk walked $(member_rect "$ox" "$oy") || fail "the living member did not walk"
fi

if [ "$case_name" = turns ]; then
    # The view: the island with the village on its west shore and the sea around it, all seen
    # at the load.
    west="0 $((16 * s)) $view_w $((h - 40 * s))"
    shot west_before $west
    # A walk of two tiles south.
    grab before_walk
    press "$mx" $((my + 2 * tile))
    park_mouse
    wait_for_change before_walk walked $(member_rect "$mx" $((my + 2 * tile))) || fail "the member did not walk"
    # The end of the turn (Shift held over the button ends it at once).
    turns=$(grep -c '^Energy used on this turn' "$work/out.txt" || true)
    xdotool keydown shift
    click_and_wait $((w - 96 * s + 77 * s / 2)) $((h - 16 * s + 15 * s / 2))
    wait_for_more '^Energy used on this turn' $((turns + 1)) "the turn did not end"
    xdotool keyup shift
    park_mouse
    sleep 1
    shot west_after $west
    for colour in "$green" "$blue"; do
        before=$(share_of west_before "$colour"); after=$(share_of west_after "$colour")
        [ "$after" -ge $((before - 5)) ] ||
            fail "the seen land went dark at the end of the turn: $colour from $before to $after per cent: $(head -n 4 "$work/west_after.txt" | tr '\n' /)"
    done

    # The game's own save of the walked island ("File", "Save game", the new row, a name), then
    # loaded back ("File", "Load game", its row): the end of the next turn leaves the seen land
    # drawn again.
    file_row() { # ROW: the File menu's row (0 "Save game", 1 "Load game")
        press $((12 * s)) $((6 * s))
        sleep 0.5
        press $((40 * s)) $((21 * s + $1 * 13 * s))
        park_mouse
    }
    # Windows in the view left of the side panel, centred, their corners on even pixels.
    centred() { echo $(((w - 97 * s - $1) / 4 * 2)) $(((h - $2) / 4 * 2)); }
    read -r sx sy <<< "$(centred $((240 * s)) $((196 * s)))"
    file_row 0
    wait_for_share savewnd "$cream" 30 "$sx" "$sy" $((240 * s)) $((196 * s)) || fail "the save window did not open"
    press $((sx + 12 * s + 40)) $((sy + 24 * s + 6 * s))
    press $((sx + 62 * s)) $((sy + 177 * s))
    read -r nx ny <<< "$(centred $((220 * s)) $((96 * s)))"
    wait_for_share newsave "$cream" 30 "$nx" "$ny" $((220 * s)) $((96 * s)) || fail "the new-save window did not open"
    xdotool type --delay 100 walked
    click_and_wait $((nx + 57 * s)) $((ny + 77 * s)) '^Game saved!$'
    [ -f "$work/data/savegames/walked.sav" ] || fail "no walked.sav was written"
    park_mouse
    restored=$(grep -c '^Game restored!$' "$work/out.txt" || true)
    file_row 1
    wait_for_share loadagain "$cream" 30 "$sx" "$sy" $((240 * s)) $((196 * s)) || fail "the load window did not open"
    grab loadagain
    press $((sx + 12 * s + 40)) $((sy + 24 * s + 6 * s + rows))
    click_and_wait $((sx + 62 * s)) $((sy + 177 * s)) '^Game restored!$'
    [ "$(grep -c '^Game restored!$' "$work/out.txt")" -gt "$restored" ] || fail "the walked save was not loaded"
    grep -q 'walked' "$work/out.txt" || true
    park_mouse
    sleep 1
    shot west_loaded $west
    turns=$(grep -c '^Energy used on this turn' "$work/out.txt" || true)
    xdotool keydown shift
    click_and_wait $((w - 96 * s + 77 * s / 2)) $((h - 16 * s + 15 * s / 2))
    wait_for_more '^Energy used on this turn' $((turns + 1)) "the turn after the load did not end"
    xdotool keyup shift
    park_mouse
    sleep 1
    shot west_next $west
    for colour in "$green" "$blue"; do
        before=$(share_of west_loaded "$colour"); after=$(share_of west_next "$colour")
        [ "$before" -ge 5 ] || fail "the loaded save shows no seen land: $colour at $before per cent"
        [ "$after" -ge $((before - 5)) ] ||
            fail "the land seen in the saved game went dark at the end of the turn: $colour from $before to $after per cent"
    done
fi

if [ "$case_name" = windows ]; then
    # The box of a window that opened over BEFORE, once two shots in a row give the same box
    # (the sea beside the land ripples, so the whole picture never rests).
    settled_box() { # BEFORE NAME X Y W H
        local box last="" end=$((SECONDS + E2E_WAIT))
        while before "$end"; do
            grab "$2"
            box=$(changed "$1" "$2" "${@:3}" --box $((60 * s)))
            [ "$box" != none ] && [ "$box" = "$last" ] && break
            last=$box
            sleep 0.2
        done
        echo "$box"
    }
    # Screenshots NAME until the rectangle is again as in BEFORE (fewer than 100 pixels apart).
    wait_until_like() { # BEFORE NAME X Y W H
        local end=$((SECONDS + E2E_WAIT))
        while before "$end"; do
            grab "$2"
            [ "$(changed "$1" "$2" "${@:3}")" -lt 100 ] && return 0
            sleep 0.1
        done
    }
    # The middle of the view, over the island's land (the sea beside it ripples): the windows
    # open there.
    around="$((mx - 150 * s)) $((20 * s)) $((300 * s)) $((h - 60 * s))"
    park_mouse
    grab no_window
    # Settings, its first row: the scroll-speed window in the view's middle third.
    press $((34 * s)) $((6 * s))
    sleep 0.5
    press $((40 * s)) $((21 * s))
    park_mouse
    wait_for_change no_window speed $around || fail "no scroll-speed window"
    read -r sx sy sw sh <<< "$(settled_box no_window speed $around)"
    [ "$sw" -le $((170 * s)) ] && [ "$sw" -ge $((150 * s)) ] ||
        fail "the scroll-speed window is $sw pixels wide, not about 165 units"
    press_key Escape
    wait_until_like no_window speed_closed "$sx" "$sy" "$sw" "$sh"
    [ "$(changed no_window speed_closed "$sx" "$sy" "$sw" "$sh")" -lt 100 ] ||
        fail "Escape did not close the scroll-speed window"
    # Help, its first row: the about window; Escape closes it.
    press $((236 * s)) $((6 * s))
    sleep 0.5
    press $((250 * s)) $((21 * s))
    park_mouse
    wait_for_change no_window about $around || fail "no about window"
    read -r ax ay aw ah <<< "$(settled_box no_window about $around)"
    press_key Escape
    wait_until_like no_window about_closed "$ax" "$ay" "$aw" "$ah"
    [ "$(changed no_window about_closed "$ax" "$ay" "$aw" "$ah")" -lt 100 ] ||
        fail "Escape did not close the about window"
fi

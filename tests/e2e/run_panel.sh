#!/usr/bin/env bash
# The sailing panel and the binoculars, played as a player would at 1280 x 720 and a UI scale.
#   run_panel.sh CASE GAME XCLOSE DATA SEA_SAVES_FOLDER
#   CASE quick1 | quick2: from the title screen, a small quick game: the panel shows the vessel's
#              name, the date, the four labels and the four gauges (crew health at 90 %, morale at
#              85 % of their bars); B shows the binoculars (sky above, sea below, the speed hidden),
#              B again the sea map with its speed.
#   CASE cargo1 | cargo2: "Load game" of sea_cargo.sav (five aboard, food 150 of 200, drink 400
#              of 300, the island's coast 40 tiles ahead, under way): the bars measure 75 %, full,
#              90 % and 85 %; a turn at sea (nine seconds under way) shortens the food bar by
#              about 2 %; B shows the coast's silhouette above the sea, pauses the fleet (two
#              saves find it in one place) and B again sails on from there.
#   CASE winter1 | winter2: "Load game" of sea_cargo_winter.sav: under B the sea is the
#              silhouette's colour (palette colour 1) and stands still.
#   The digit is the UI scale.
set -euo pipefail
case_name="$1"; game="$2"; xclose="$3"; data="$4"; sea_saves="$5"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_steps.sh"
begin_run "panel $case_name" '^(SpriteManager)\|^(SoundManager)\|^loadPiece\|^Sector ('

cp -r "$data" "$work/data"
rm -rf "$work/data/savegames"
mkdir -p "$work/data/savegames"
s=${case_name: -1}
printf '%s\n' fullscreen=no width=1280 height=720 scale=$s fpslimit=yes lang=en music=no sfx=no \
    notifications=yes welcomeshown=yes viewfollow=yes mousemapscroll=no mouseinvscroll=yes \
    scrollspeed=4 warmcolors=no pal=0 > "$work/data/conf.dat"
w=1280; h=720; C=$((w / 2))
cream="232,221,194"

source "$here/sea_steps.sh"

# The gauges' fills: each starts one scale step inside its bar; a full bar's fill is
# 2 x (143s / 2 - s) pixels long.
full=$((2 * (143 * s / 2 - s)))
bar_run() { # NAME X Y: the filled length of the bar whose fill starts at (X, Y)
    xwd -silent -id "$win" > "$work/$1.xwd" || fail "screenshot failed"
    python3 "$here/xwdstats.py" "$work/$1.xwd" "$2" "$3" $((143 * s)) 1 --run | awk 'NR == 2 {print $2}'
}
food_run() { bar_run "$1" $((C - 141 * s)) $((47 * s)); }
water_run() { bar_run "$1" $((C + s)) $((47 * s)); }
health_run() { bar_run "$1" $((C - 141 * s)) $((52 * s)); }
morale_run() { bar_run "$1" $((C + s)) $((52 * s)); }
# Waits until a bar's share of the full length (per cent, rounded down) lies in [LOW, HIGH].
wait_for_bar() { # WHICH LOW HIGH WHAT
    local run=0 end=$((SECONDS + E2E_WAIT))
    while before "$end"; do
        run=$("$1_run" "$1")
        [ $((100 * run / full)) -ge "$2" ] && [ $((100 * run / full)) -le "$3" ] && return 0
        sleep 0.1
    done
    fail "$4: the $1 bar is $run of $full pixels"
}

# The binoculars: the horizon lies within 5s of cyBase = viewport height / 2 + 24s (the sea
# rocks it); seen through the porthole round that point. Palette colours of summer and winter.
cy=$((h / 2 + 24 * s))
light="232,221,194"; green="92,155,70"; blue="74,101,134"; frost="206,207,203"
sky_rect() { echo "$((C - 40 * s)) $((cy - 100 * s)) $((80 * s)) $((20 * s))"; }
sea_rect() { echo "$((C - 40 * s)) $((cy + 60 * s)) $((80 * s)) $((20 * s))"; }
# Just under the horizon: the land's shadow on the water, in colour 1, where a coast lies ahead.
shadow_rect() { echo "$((C - 100 * s)) $((cy + 5 * s)) $((200 * s)) $((6 * s))"; }
# Waits until the binoculars show the sky above and the sea (of COLOUR) below.
wait_for_binoculars() { # NAME SKY SEA
    deadline=$((SECONDS + E2E_WAIT)); while before "$deadline"; do
        shot "$1sky" $(sky_rect)
        shot "$1sea" $(sea_rect)
        [ "$(share_of "$1sky" "$2")" -ge 90 ] && [ "$(share_of "$1sea" "$3")" -ge 50 ] && return 0
        sleep 0.1
    done
    fail "B showed no binoculars view: sky $(sed -n 2p "$work/$1sky.txt"), sea $(sed -n 2p "$work/$1sea.txt")"
}

# The speed figure and its unit under the sea view.
speed_rect() { echo "$((C - 106 * s)) $((h / 2 + 113 * s)) $((20 * s)) $((17 * s))"; }

start_program "$game"
wait_for_window "Derorariv" "^Mainmenu init$"
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
mx=$((w / 2 - 78 * s)); my=$((h * 8 / 10 - 116 * s + 5 * s))
wait_for_share menu "$cream" 40 "$mx" "$my" $((156 * s)) $((116 * s)) 0.25 || fail "no title menu"

case "$case_name" in
quick*)
    start_quick_game
    # The fixed gauges: crew health 90 % and morale 85 % of their bars.
    wait_for_bar health 88 92 "crew health"
    wait_for_bar morale 83 87 "morale"
    # Food and water: their fills, or with nothing aboard the bar's tip, tinted in their colour.
    shot foodbar $((C - 141 * s)) $((47 * s)) $((143 * s)) $((2 * s))
    shot waterbar $((C + s)) $((47 * s)) $((143 * s)) $((2 * s))
    [ "$(colours_of foodbar)" -ge 2 ] || fail "no food bar"
    [ "$(colours_of waterbar)" -ge 2 ] || fail "no water bar"
    # The vessel's name and the date at the top centre, the labels beside the bars: text on them.
    shot name $((C - 80 * s)) $((16 * s)) $((160 * s)) $((11 * s))
    shot date $((C - 60 * s)) $((34 * s)) $((120 * s)) $((7 * s))
    shot labels $((C - 140 * s)) $((38 * s)) $((30 * s)) $((8 * s))
    for piece in name date labels; do
        [ "$(colours_of $piece)" -ge 2 ] || fail "nothing written where the panel's $piece stands"
    done
    shot speed $(speed_rect)
    [ "$(colours_of speed)" -ge 2 ] || fail "no speed under the sea view"
    cp "$work/speed.txt" "$work/speed_before.txt"
    key b
    wait_for_binoculars quickview "$light" "$blue"
    shot speed $(speed_rect)
    cmp -s "$work/speed.txt" "$work/speed_before.txt" && fail "the speed still shows under the binoculars"
    key b
    back=no
    deadline=$((SECONDS + E2E_WAIT)); while before "$deadline"; do
        shot speed $(speed_rect)
        cmp -s "$work/speed.txt" "$work/speed_before.txt" && { back=yes; break; }
        sleep 0.1
    done
    [ "$back" = yes ] || fail "B again did not bring the sea map and its speed back"
    ;;
cargo*)
    cp "$sea_saves"/sea_cargo.sav "$work/data/savegames/"
    load_from_title
    # Food 150 of 200, water 400 of 300 (full), crew health 90, morale 85.
    wait_for_bar water 100 100 "water"
    wait_for_bar food 74 77 "food"
    wait_for_bar health 89 92 "crew health"
    wait_for_bar morale 84 87 "morale"
    food0=$(food_run food0)
    # Nine seconds under way pass a turn: five eat 3.9 of the 200.
    shrunk=no
    deadline=$((SECONDS + E2E_WAIT)); while before "$deadline"; do
        food1=$(food_run food1)
        [ "$food1" -lt "$food0" ] && { shrunk=yes; break; }
        sleep 0.1
    done
    [ "$shrunk" = yes ] || fail "no turn at sea shortened the food bar ($food0 of $full)"
    drop=$((1000 * (food0 - food1) / full))
    [ "$drop" -ge 5 ] && [ "$drop" -le 30 ] || fail "the food bar fell by $drop per mille, not about 2 %"
    [ "$(water_run water1)" = "$full" ] || fail "the water bar is no longer full"

    # B: the coast ahead stands above the horizon in a colour of its own, with its shadow.
    key b
    wait_for_binoculars coast "$light" "$blue"
    wait_for_share shadow "$green" 30 $(shadow_rect) 0.1 ||
        fail "no coast's shadow under the horizon: $(sed -n 2,4p "$work/shadow.txt" | tr '\n' ' ')"
    # The fleet waits: two saves find the ship in one place; B again and it sails on from there.
    save_as p1
    save_as p2
    read -r _ _ x1 y1 _ <<< "$(sea_of p1)"
    read -r _ _ x2 y2 _ <<< "$(sea_of p2)"
    [ "$x1 $y1" = "$x2 $y2" ] || fail "the fleet sailed on in the binoculars view: ($x1, $y1) then ($x2, $y2)"
    key b
    moved=no
    for round in 1 2 3 4 5 6; do
        save_as "r$round"
        read -r _ _ x y _ <<< "$(sea_of "r$round")"
        [ "$x $y" != "$x2 $y2" ] && { moved=yes; break; }
    done
    [ "$moved" = yes ] || fail "B again did not let the fleet sail on from ($x2, $y2)"
    python3 -c "import sys; sys.exit(0 if 0 < $x - $x2 < 200 and $y == $y2 else 1)" ||
        fail "the fleet did not go on east from where it waited: ($x2, $y2) to ($x, $y)"
    ;;
winter*)
    cp "$sea_saves"/sea_cargo_winter.sav "$work/data/savegames/"
    load_from_title
    paper="179,181,180" # windows in winter's light colour
    key b
    # Winter's sky is its colour 0; the sea its colour 1.
    wait_for_binoculars still "179,181,180" "$frost"
    cp "$work/stillsea.xwd" "$work/still1.xwd"
    # Still: across a save (many frames drawn) the sea does not change.
    save_as w1
    shot still2 $(sea_rect)
    moved=$(python3 "$here/xwddiff.py" "$work/still1.xwd" "$work/still2.xwd" $(sea_rect))
    [ "$moved" = 0 ] || fail "the winter sea moved: $moved pixels changed"
    ;;
*)
    fail "unknown case"
    ;;
esac
close_window
echo "PASS (panel $case_name)"

#!/usr/bin/env bash
# Plays the title screen as a new player would: the curtain opens on the menu; the options
# change the window size, the colours and the sound and keep them over a restart; "Exit" ends
# the game; "New game" with a difficulty starts the story; a quick game generates a world.
# A first run without conf.dat starts from the defaults and keeps what the options change.
#   run_menu.sh CASE GAME XCLOSE DATA
#   CASE: title | options | missing_config | new_game | quick_game | quick_game_world |
#         quick_game_map | quick_game_bar | quick_game_full_disk | huge_layout
#   (quick_game_map: the quick game's world at sea, then View -> World map, key 3 and Escape
#   back to the sea's palette.)
set -euo pipefail
case_name="$1"; game="$2"; xclose="$3"; data="$4"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_steps.sh"
begin_run "menu $case_name"

cp -r "$data" "$work/data"
rm -rf "$work/data/savegames"
conf="$work/data/conf.dat"
# Every setting, with a known window: 1280 x 720 at scale 2, the seasons' colours, sound on.
printf '%s\n' fullscreen=no width=1280 height=720 scale=2 fpslimit=yes lang=en music=yes sfx=yes \
    notifications=yes welcomeshown=no viewfollow=yes mousemapscroll=no mouseinvscroll=yes \
    scrollspeed=8 warmcolors=no pal=0 > "$conf"
s=2

start_game() {
    : > "$work/out.txt"
    (cd "$work" && exec "$game" >> "$work/out.txt" 2> "$work/err.txt") &
    pid=$!
    wait_for_window "Derorariv" "^Mainmenu init$"
    xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
}

# The window's size as "WIDTHxHEIGHT"; sets $w and $h.
measure() {
    read -r w h < <(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
}

# Where the menu's windows stand at scale 2 (their layout files give the unscaled sizes).
newgame_layout() { nx=$((w / 2 - 156)); ny=$((h * 8 / 10 - 232 + 10)); }
options_layout() { ox=$((w / 2 - 300)); oy=$((h * 8 / 10 - 352 + 70)); }
even() { echo $(( $1 - $1 % 2 )); }
gametype_layout() { gx=$(even $(((w - 440) / 2))); gy=$(( $(even $((h / 3 / 2 + h / 3 - 128))) + 40 )); }
difficulty_layout() { dx=$(even $(((w - 400) / 2))); dy=$((h * 8 / 10 - 232)); }

shot() { # NAME [X Y W H]: colour counts of the window or of a rectangle of it
    xwd -silent -id "$win" > "$work/$1.xwd" || fail "screenshot failed"
    python3 "$here/xwdstats.py" "$work/$1.xwd" "${@:2}" > "$work/$1.txt"
}
# Pixels of the rectangle that differ between two screenshots.
changed() { # A B X Y W H
    python3 "$here/xwddiff.py" "$work/$1.xwd" "$work/$2.xwd" "${@:3}"
}
# The most common colour of a screenshot's counts, and its share in per cent.
top_colour() { sed -n 2p "$work/$1.txt" | cut -d' ' -f1; }
share_of() { # NAME R,G,B
    awk -v c="$2" 'NR == 1 {next} {total += $2} $1 == c {n = $2} END {print total ? int(100 * n / total) : 0}' "$work/$1.txt"
}

press_key() {
    xdotool windowfocus "$win" 2>/dev/null || true
    xdotool key "$1"
    sleep 0.5
}

# The exit button ends the game on its own, with status 0.
click_exit() {
    newgame_layout
    xdotool mousemove --window "$win" $((w / 2)) $((ny + 170 + 19))
    sleep 0.2
    xdotool click 1
    wait_for_end "Exit"
}

# Starts the game and clicks "New game" once the menu shows; the game-type window opens.
open_game_type() {
    start_game
    measure
    wait_for_menu
    newgame_layout
    click_and_wait $((w / 2)) $((ny + 24 + 19))
    gametype_layout
}

# Clicks "Options" on the title screen and checks that the options window opened.
open_options() {
    newgame_layout
    click_and_wait $((w / 2)) $((ny + 116 + 19))
    options_layout
    shot options "$((ox + 20))" "$((oy + 40))" 560 60
    [ "$(share_of options "${1:-$cream}")" -ge 50 ] || fail "the options window did not open"
}
# The colour of the options window's check box at X: the box's own colour when it is empty.
box_colour() { # X
    shot box "$(($1 - 5))" "$((oy + 288))" 10 10
    top_colour box
}

# The summer palette's light colour fills the menu's windows; its darkest is the background.
cream="232,221,194"
# The curtain opens over about 3.4 seconds of game time; the new-game window shows once it has.
wait_for_menu() { # [THE WINDOWS' COLOUR]
    newgame_layout
    for _ in $(seq 1 60); do
        shot menu "$nx" "$ny" 312 232
        [ "$(share_of menu "${1:-$cream}")" -ge 40 ] && return 0
        sleep 0.25
    done
    fail "no new-game window after the curtain: $(head -n 4 "$work/menu.txt")"
}

# Clicks "Quick game" in the game-type window and waits for the scripted quick-game window
# (220 x 124, in the middle third); sets qx, qy (its corner). A busy machine may draw it late.
open_quick_game() {
    click_and_wait $((w / 2)) $((gy + 62 * s + 19))
    qx=$(even $(((w - 440) / 2))); qy=$(even $((h / 3 / 2 + h / 3 - 124)))
    for _ in $(seq 1 50); do
        shot quick "$((qx + 20))" "$((qy + 40))" 400 40
        [ "$(share_of quick "$cream")" -ge 40 ] && return 0
        sleep 0.2
    done
    fail "the quick-game window did not open: $(head -n 3 "$work/quick.txt")"
}

case "$case_name" in
title)
    start_game
    measure
    [ "$w" = 1280 ] && [ "$h" = 720 ] || fail "window is ${w}x${h}"
    newgame_layout
    early_start=$(date +%s%N)
    sleep 0.3
    shot early "$nx" "$ny" 312 232
    # The curtain takes about 3.4 s; on a crowded machine the shot itself can take longer than
    # that, and then it shows nothing about what came before the curtain.
    if [ $(( ($(date +%s%N) - early_start) / 1000000 )) -lt 2000 ]; then
        [ "$(share_of early "$cream")" -lt 40 ] || fail "the menu showed before the curtain opened"
    else
        echo "note: the early screenshot came too late to see the curtain"
    fi
    wait_for_menu
    # The chimney at the left of the town picture smokes: the air above it changes from one
    # second to the next. At 1280 x 720 the picture starts at (-320, -196) and the chimney
    # stands at (275, 380) of it, in unscaled pixels.
    chimney_x=$((-320 + 275 * s)); chimney_y=$((-196 + 380 * s))
    smoke="$((chimney_x - 30 * s)) $((chimney_y - 80 * s)) $((60 * s)) $((80 * s))"
    shot smoke1
    sleep 1
    shot smoke2
    [ "$(changed smoke1 smoke2 $smoke)" -gt 20 ] || fail "no smoke rises above the chimney"
    click_exit
    [ -s "$conf" ] || fail "the settings were not written back"
    ;;
options)
    start_game
    measure
    wait_for_menu
    open_options
    # Colours "Sunflower" (row 3), music and sound effects off.
    click_and_wait $((ox + 312 + 100)) $((oy + 70 + 2 + 3 * 26 + 13))
    wait_for_line '^Changing to pal 7$' "the colours did not change" 5
    click_and_wait $((ox + 37)) $((oy + 293))
    click_and_wait $((ox + 325)) $((oy + 293))
    # The window size "800 * 600 * 2x" (row 0): the game opens a new window.
    click_and_wait $((ox + 24 + 100)) $((oy + 70 + 2 + 13))
    sleep 1
    wait_for_window "Derorariv"
    measure
    [ "$w" = 800 ] && [ "$h" = 600 ] || fail "window is ${w}x${h} after choosing 800 x 600"
    # Escape closes the options; Exit ends the game.
    press_key Escape
    click_exit
    for setting in width=800 height=600 scale=2 pal=1 music=no sfx=no; do
        grep -qx "$setting" "$conf" || fail "conf.dat lacks $setting: $(tr '\n' ' ' < "$conf")"
    done

    # The next start keeps all of it.
    start_game
    measure
    [ "$w" = 800 ] && [ "$h" = 600 ] || fail "window is ${w}x${h} after the restart"
    # The Sunflower colours: yellow windows.
    wait_for_menu "255,255,85"
    shot restarted
    [ "$(share_of restarted "255,255,85")" -ge 5 ] || fail "the Sunflower colours are not shown: $(head -n 4 "$work/restarted.txt")"
    open_options "255,255,85"
    # Both boxes are empty (the box colour, not the tick's) and the colours row is selected.
    for box in $((ox + 37)) $((ox + 325)); do
        [ "$(box_colour "$box")" = "255,255,85" ] || fail "a sound box is ticked after the restart: $(head -n 3 "$work/box.txt")"
    done
    shot row "$((ox + 312 + 4))" "$((oy + 70 + 2 + 3 * 26 + 4))" 200 18
    [ "$(share_of row "85,255,85")" -ge 50 ] || fail "the Sunflower row is not selected: $(head -n 3 "$work/row.txt")"
    close_window
    ;;
missing_config)
    rm -f "$conf"
    start_game
    measure
    wait_for_menu
    open_options
    # The defaults have sound effects on; the box turns them off.
    [ "$(box_colour $((ox + 325)))" != "$cream" ] || fail "the sound-effects box is empty on a first run"
    click_and_wait $((ox + 325)) $((oy + 293))
    [ "$(box_colour $((ox + 325)))" = "$cream" ] || fail "the sound-effects box did not clear"
    press_key Escape
    click_exit
    grep -qx sfx=no "$conf" || fail "conf.dat lacks sfx=no: $(tr '\n' ' ' < "$conf")"
    [ "$(wc -l < "$conf")" = 16 ] || fail "conf.dat does not hold every setting: $(tr '\n' ' ' < "$conf")"

    # The next start reads the file the first one wrote, and keeps the change.
    start_game
    measure
    wait_for_menu
    grep -q '^(Config)' "$work/out.txt" && fail "the written settings were not read back"
    open_options
    [ "$(box_colour $((ox + 325)))" = "$cream" ] || fail "the sound-effects box is ticked after the restart"
    [ "$(box_colour $((ox + 37)))" != "$cream" ] || fail "the music box lost its tick"
    close_window
    ;;
new_game)
    open_game_type
    click_and_wait $((w / 2)) $((gy + 48 + 19))
    difficulty_layout
    # "Hard", then "Begin": the screen is covered and the story begins.
    click_and_wait $((w / 2)) $((dy + 48 + 2 + 2 * 30 + 15))
    click_and_wait $((dx + 24 + 84)) $((dy + 164 + 18))
    wait_for_line '^startNewGame$' "the story did not begin" 10
    grep -q '^Changing to pal 5$' "$work/out.txt" || fail "the new game did not take its palette"
    close_window
    ;;
quick_game)
    open_game_type
    open_quick_game
    click_and_wait $((qx + 24 + 94)) $((qy + 98 * s + 18))
    sleep 1
    # The world is being generated: the title screen's windows are gone from the screen.
    shot generating "$nx" "$ny" 312 232
    [ "$(share_of generating "$cream")" -lt 40 ] || fail "still on the title screen after Start"
    close_window
    ;;
quick_game_full_disk)
    # A small quick game on a disk too small for its world (the save folder on a memory file
    # system of 32 KB; root only, otherwise nothing is tried): the generation stops with a
    # message and the game returns to the title, never to a world of empty files.
    mkdir -p "$work/data/savegames"
    if [ "$(id -u)" != 0 ] || ! mount -t tmpfs -o size=32k tmpfs "$work/data/savegames" 2>/dev/null; then
        echo "SKIP (menu $case_name): mounting a small disk needs root"
        exit 0
    fi
    trap 'umount -l "$work/data/savegames" 2>/dev/null || true; end_run' EXIT
    open_game_type
    open_quick_game
    click_and_wait $((qx + 24 + 94)) $((qy + 98 * s + 18))
    for _ in $(seq 1 1200); do
        grep -q "World generation failed: back to the title" "$work/out.txt" && break
        sleep 0.1
    done
    grep -q "World generation failed: its files could not be written" "$work/out.txt" ||
        fail "the generation did not fail on the full disk"
    failed_at=$(grep -n -F -m1 "World generation failed: back to the title" "$work/out.txt" | cut -d: -f1)
    [ -n "$failed_at" ] || fail "the game did not leave the generation screen"
    for _ in $(seq 1 100); do
        tail -n +"$failed_at" "$work/out.txt" | grep -q "^STATE_MAIN_MENU$" && break
        sleep 0.1
    done
    tail -n +"$failed_at" "$work/out.txt" | grep -q "^STATE_MAIN_MENU$" || fail "no title screen after the failure"
    ! grep -q -e "World generation completed!" -e "NEW_GAME_NOISE_GENERATED" "$work/out.txt" ||
        fail "a world that was not written was taken for a finished one"
    # The title stays and answers: the message window, then the menu behind it.
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "the game ended after the failed generation"
    shot after
    [ "$(share_of after "$cream")" -ge 3 ] || fail "no window on the title after the failure"
    close_window
    ;;
quick_game_bar)
    # A large quick game, whose work takes a few seconds: the bar under "Generating world"
    # grows from one screenshot to the next while the window takes mouse moves, and a close
    # request ends the game at once (the workers are stopped and joined).
    open_game_type
    open_quick_game
    # The third size of the list ("large"), then Start. The noise of a large world is
    # announced once it is made, which takes a slow machine many seconds.
    click_and_wait $((qx + 12 * s + 40)) $((qy + 35 * s + 2 * 13 * s + 13))
    click_and_wait $((qx + 24 + 94)) $((qy + 98 * s + 18))
    for _ in $(seq 1 300); do
        grep -q "Generating noise" "$work/out.txt" && break
        sleep 0.1
    done
    grep -q "Generating noise" "$work/out.txt" || fail "no world generation after Start"
    # The bar: 283 * s pixels wide when full, 2 * s high, 22 * s above the bottom, filled
    # from its left end in one colour.
    bx=$((w / 2 + 6 * s - 283 * s / 2)); by=$((h - 22 * s + 1))
    filled() { # NAME: "LENGTH COLOUR" of the bar's filled part
        xwd -silent -id "$win" > "$work/$1.xwd" || fail "screenshot failed"
        python3 "$here/xwdstats.py" "$work/$1.xwd" "$bx" "$by" $((283 * s)) 1 --run | sed -n 2p | cut -d' ' -f2-
    }
    # Two screenshots in a row whose bars share their colour, the later one longer (an earlier
    # one may still show the title screen's bottom row).
    read -r first colour < <(filled bar1)
    grown=0
    for _ in $(seq 1 40); do
        # The window goes on taking input between the screenshots.
        xdotool mousemove --window "$win" $((w / 2 + RANDOM % 50)) $((h / 2))
        sleep 0.05
        read -r second colour2 < <(filled bar2)
        if [ "$colour2" = "$colour" ] && [ "$first" -lt "$second" ] && [ "$first" -lt $((283 * s)) ]; then
            grown=1
            break
        fi
        first=$second colour=$colour2
    done
    [ "$grown" = 1 ] || fail "the bar did not grow: last $first ($colour) then $second ($colour2) pixels"
    close_window
    ;;
quick_game_world | quick_game_map)
    # A small quick game to its end: the generator's steps are logged in order, the finished
    # world fires its transition and the party sets sail; the scratch folder then holds the
    # world's files. (A small world is made in about a second, too quickly to sample its bar.)
    open_game_type
    open_quick_game
    click_and_wait $((qx + 24 + 94)) $((qy + 98 * s + 18))
    for _ in $(seq 1 120); do
        grep -q "NEW_GAME_NOISE_GENERATED" "$work/out.txt" && break
        sleep 1
    done
    prev=0
    for line in "iter 0 done!" "iter 1 done!" "iter 2 done!" "iter 3 done!" "iter 4 done!" \
                "World generation completed!" "FIRE TRANSITION..." "NEW_GAME_NOISE_GENERATED"; do
        at=$(grep -n -F -m1 "$line" "$work/out.txt" | cut -d: -f1)
        [ -n "$at" ] && [ "$at" -gt "$prev" ] || fail "\"$line\" missing or out of order"
        prev=$at
    done
    # The quick game starts on the new world and the game keeps running at sea.
    sleep 2
    tail -n +"$prev" "$work/out.txt" | grep -q "startNewGame" || fail "no quick game after the transition"
    kill -0 "$pid" 2>/dev/null || fail "the game ended after the transition"
    current="$work/data/savegames/current"
    [ -f "$current/meta.sav" ] || fail "no meta.sav"
    # Every sector image of the 8 x 8 small world, 192 x 128 by its PNG header; one
    # interpreter for all of them (starting one per file cost more than the game's run).
    problem=$(python3 - "$current" <<'PY'
import os, struct, sys
for y in range(8):
    for x in range(8):
        name = f"m_{x}_{y}.png"
        path = os.path.join(sys.argv[1], name)
        if not os.path.isfile(path):
            print(f"no {name}")
            sys.exit()
        with open(path, "rb") as f:
            head = f.read(24)
        size = struct.unpack(">II", head[16:24]) if len(head) == 24 else None
        if size != (192, 128):
            print(f"{name} is {size}")
            sys.exit()
PY
)
    [ -z "$problem" ] || fail "$problem"
    [ ! -f "$current/m_8_0.png" ] || fail "a sector image past the small world"
    if [ "$case_name" = quick_game_map ]; then
        # At sea the View menu opens the world map: its title is the third of the menu bar's
        # titles, found on screen as the third run of text along the bar.
        sleep 1
        xwd -silent -id "$win" > "$work/bar.xwd" || fail "screenshot failed"
        view_x=$(python3 - "$work/bar.xwd" "$s" <<'PY'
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
ground = Counter(px(x, y) for y in rows for x in range(width)).most_common(1)[0][0]
inked = [any(px(x, y) != ground for y in rows) for x in range(width)]
runs, start, gap = [], None, 0
for x, ink in enumerate(inked + [False] * (4 * s + 1)):
    if ink:
        if start is None: start = x
        gap = 0; last = x
    elif start is not None:
        gap += 1
        if gap > 4 * s: runs.append((start, last)); start = None
print((runs[2][0] + runs[2][1]) // 2 if len(runs) >= 4 else -1)
PY
)
        [ "$view_x" -ge 0 ] || fail "the menu bar's View title was not found"
        before=$(grep -c '^Sector (' "$work/out.txt" || true)
        palettes=$(grep -c '^Changing to pal' "$work/out.txt" || true)
        opened=no
        # Its first row, "World map", just below the bar.
        for row in 7 9 5 11; do
            click_and_wait "$view_x" 6
            click_and_wait "$view_x" $(((14 + row) * s))
            if [ "$(grep -c '^Sector (' "$work/out.txt" || true)" -gt "$before" ]; then opened=yes; break; fi
        done
        [ "$opened" = yes ] || fail "the View menu did not open the world map"
        # The small world's sectors stay undiscovered at sea: the map is their hatching.
        sectors=$(grep -c '^Sector (' "$work/out.txt" || true)
        xdotool key 3
        wait_for_more '^Sector (' "$sectors" "key 3 read no sectors"
        xdotool key Escape
        wait_for_more '^Changing to pal' $((palettes + 1)) "Escape did not leave the world map"
        sleep 1
        # The map's own palette is 4; closing switches back to the one of the sea.
        last=$(grep '^Changing to pal' "$work/out.txt" | tail -n 1 || true)
        [ -n "$last" ] && [ "$last" != "Changing to pal 4" ] ||
            fail "the sea's palette did not come back: $(grep '^Changing to pal' "$work/out.txt" | tail -n 3 | tr '\n' '/' || true)"
        kill -0 "$pid" 2>/dev/null || fail "the game ended after the world map"
    fi
    close_window
    ;;
huge_layout)
    # The title menu's window as wide and tall as a layout number goes: held to what a screen can
    # show, it covers the screen and still closes at once.
    sed -i 's/^\(\s*\)\(width\|height\) .*/\1\2 2147483647/' "$work/data/interfaces/newgame.gui"
    start_game
    measure
    wait_for_menu
    close_window
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "PASS (menu $case_name)"

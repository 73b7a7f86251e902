# The steps the runs at sea share: screenshots and their colour shares, keys, the save and load
# windows, and what a sea save holds. Sourced after window_steps.sh, once the run has set
# its scale s, its window size w x h and the windows' light colour cream.

even() { echo $(( $1 - $1 % 2 )); }
shot() { # NAME [X Y W H]: colour counts of the window or of a rectangle of it
    xwd -silent -id "$win" > "$work/$1.xwd" || fail "screenshot failed"
    python3 "$here/xwdstats.py" "$work/$1.xwd" "${@:2}" > "$work/$1.txt"
}
share_of() { # NAME R,G,B
    awk -v c="$2" 'NR == 1 {next} {total += $2} $1 == c {n = $2} END {print total ? int(100 * n / total) : 0}' "$work/$1.txt"
}
colours_of() { echo $(($(wc -l < "$work/$1.txt") - 1)); }
# Screenshots the rectangle PAUSE seconds apart until COLOUR covers TEST per cent of it ("N" at
# least, "<N" less); status 1 when it never does by the common deadline.
wait_for_share() { # NAME COLOUR TEST X Y W H [PAUSE]
    local value end=$((SECONDS + E2E_WAIT))
    while before "$end"; do
        shot "$1" "$4" "$5" "$6" "$7"
        value=$(share_of "$1" "$2")
        case $3 in
        "<"*) [ "$value" -lt "${3#<}" ] && return 0 ;;
        *) [ "$value" -ge "$3" ] && return 0 ;;
        esac
        sleep "${8:-0.1}"
    done
    return 1
}
key() { # KEY...: pressed with the window focused
    xdotool windowfocus "$win" 2>/dev/null || true
    xdotool key "$@"
}
park_mouse() { xdotool mousemove --window "$win" $((w / 2)) 2; sleep 0.2; }
# From the title menu (its top at my): "New game", "Quick game", and Start with the small world
# of the quick-game window; returns once the game has started.
start_quick_game() {
    click_and_wait $((w / 2)) $((my + 12 * s + 19 * s / 2))
    # The game-type window: in the middle third, 40 pixels lower at every scale.
    local gy qx qy
    gy=$(( $(even $((h / 3 / 2 + h / 3 - 64 * s))) + 40 ))
    click_and_wait $((w / 2)) $((gy + 62 * s + 19 * s / 2))
    qx=$(even $(((w - 220 * s) / 2))); qy=$(even $((h / 3 / 2 + h / 3 - 62 * s)))
    wait_for_share quick "$cream" 40 $((qx + 10 * s)) $((qy + 20 * s)) $((200 * s)) $((20 * s)) 0.2 ||
        fail "the quick-game window did not open"
    click_and_wait $((qx + 12 * s + 47 * s)) $((qy + 98 * s + 9 * s))
    wait_for_line '^startNewGame$' "no quick game started" 300
    park_mouse
}
count() { grep -c -- "$1" "$work/out.txt" || true; }

# The save window, the new-save window and the load window, centred on the screen.
sx=$(((w - 240 * s) / 2)); sy=$(((h - 196 * s) / 2))
nx=$(((w - 220 * s) / 2)); ny=$(((h - 96 * s) / 2))
# Saves the game under a new NAME through F5 (names without the letters of held or pressed keys
# at sea: W A S D steer, B, J and M open views): the "new" row, the save button, the name typed,
# its save button. Waits for "Game saved!" and for the archive. A run whose windows are of
# another colour (winter) names it in paper.
save_as() { # NAME
    local saved cream="${paper:-$cream}"
    saved=$(count '^Game saved!$')
    key F5
    wait_for_share savewnd "$cream" 30 "$sx" "$sy" $((240 * s)) $((196 * s)) 0.1 || fail "F5 opened no save window"
    click_and_wait $((sx + 12 * s + 40)) $((sy + 24 * s + 6 * s))
    click_and_wait $((sx + (12 + 50) * s)) $((sy + (168 + 9) * s))
    wait_for_share newwnd "$cream" 30 "$nx" "$ny" $((220 * s)) $((96 * s)) 0.1 || fail "no new-save window"
    xdotool type --delay 60 "$1"
    click_and_wait $((nx + (12 + 45) * s)) $((ny + (68 + 9) * s))
    wait_for_more '^Game saved!$' "$saved" "the game was not saved as $1"
    [ -s "$work/data/savegames/$1.sav" ] || fail "no archive $1.sav"
    park_mouse
}
# "STATE COUNT X Y HEADING SPEED" of a save (sea_save.py).
sea_of() { python3 "$here/sea_save.py" "$work/data/savegames/$1.sav" || fail "the save $1 cannot be read"; }
# "Load game" on the title screen (title menu at my) with the one save there: its row, then
# its load button.
load_from_title() {
    click_and_wait $((w / 2)) $((my + 35 * s + 19 * s / 2))
    wait_for_share loadwnd "$cream" 30 "$sx" "$sy" $((240 * s)) $((196 * s)) 0.1 || fail "the load window did not open"
    click_and_wait $((sx + 12 * s + 40)) $((sy + 24 * s + 6 * s))
    click_and_wait $((sx + (12 + 50) * s)) $((sy + (168 + 9) * s)) '^Game restored!$'
    grep -q $'^\tShip count: 1$' "$work/out.txt" || fail "the sea save read no ship"
    park_mouse
}

#!/usr/bin/env bash
# Saves, lists and loads a game the way a player does, at a UI scale: in the save window opened
# by the demo, a click on the "new" row and the save button opens the new-save window, a name is
# typed and confirmed; the load window (F9) lists the new save, a click chooses it and the load
# button loads it behind the screen transition. The values played after saving must give way to
# the saved ones. A damaged save chosen next is refused with a message, and the game stays as
# loaded. The driving waits for the demo's lines rather than for fixed times.
#   run_saves.sh SCALE DEMO XCLOSE DATA
set -euo pipefail
scale="$1"; demo="$2"; xclose="$3"; data="$4"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_steps.sh"
begin_run "saves x$scale" '^(SpriteManager)'

# The game's read-only data by link; the save folder is the test's own.
mkdir -p "$work/data"
for part in gui localization interfaces; do ln -s "$data/$part" "$work/data/$part"; done
start_program "$demo" "$scale" flow 300

# The rectangle of the newest report of a widget: x y w h.
widget() { grep "^(demo) widget $1 " "$work/out.txt" | tail -n 1 | cut -d' ' -f4-7; }
click_on() { # X Y
    xdotool mousemove --window "$win" "$1" "$2"
    sleep 0.15
    xdotool click 1
}
click_widget() { # NAME
    local x y w h
    read -r x y w h < <(widget "$1")
    [ -n "$h" ] || fail "no position of $1"
    click_on $((x + w / 2)) $((y + h / 2))
}
# Clicks row i of a list.
click_row() { # LIST ROW
    local x y w h rowh
    read -r x y w h < <(widget "$1")
    rowh=$(grep "^(demo) rowheight $1 " "$work/out.txt" | tail -n 1 | cut -d' ' -f4)
    click_on $((x + 10 * scale)) $((y + scale + $2 * rowh + rowh / 2))
}

wait_for_window "Derorariv saves" '^(demo) opened saveWnd '
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
wait_for_line '^(demo) row saveWndList 0 <New save>$' "the save list does not start with the new row"
wait_for_line '^(demo) row saveWndList [0-9]* older.sav$' "the save list lacks the older save"

# The "new" row and the save button open the new-save window with the focus in its field.
click_row saveWndList 0
click_widget saveWndSaveBtn
wait_for_line '^(demo) opened saveWndNew ' "the new-save window did not open"
sleep 0.3
xdotool type --delay 60 "Cove_7"
sleep 0.3
click_widget newSaveConfirm
wait_for_line '^(demo) played on$' "the typed name was not saved"
[ "$(grep -c '^Game saved!$' "$work/out.txt")" = 2 ] || fail "the game was not saved twice"
grep -q '^Save game with name: Cove_7$' "$work/out.txt" || fail "the typed text did not arrive as typed"
grep -q '^(demo) closed saveWndNew$' "$work/out.txt" || fail "the new-save window stayed"
grep -q '^(demo) closed saveWnd$' "$work/out.txt" || fail "the save window stayed"
[ -s "$work/data/savegames/Cove_7.sav" ] || fail "no archive Cove_7.sav"

# The load window lists it (files in name order) and preselects it.
xdotool key F9
wait_for_line '^(demo) opened loadWnd ' "the load window did not open"
row=$(grep '^(demo) row loadWndList [0-9]* Cove_7.sav$' "$work/out.txt" | tail -n 1 | cut -d' ' -f4)
older=$(grep '^(demo) row loadWndList [0-9]* older.sav$' "$work/out.txt" | tail -n 1 | cut -d' ' -f4)
[ -n "$row" ] && [ -n "$older" ] || fail "the load list does not hold both saves"
# The window shows on the screen: its frame, rows and buttons in several colours.
read -r _ _ lw lh < <(grep '^(demo) opened loadWnd ' "$work/out.txt" | tail -n 1 | cut -d' ' -f4-7)
total=$(( 400 * scale * 250 * scale ))
end=$((SECONDS + E2E_WAIT)); while before "$end"; do
    xwd -silent -id "$win" > "$work/shot.xwd" || fail "screenshot failed"
    python3 "$here/xwdstats.py" "$work/shot.xwd" > "$work/stats.txt"
    background=$(sed -n 2p "$work/stats.txt" | cut -d' ' -f2)
    [ $(( total - background )) -gt $(( lw * lh / 3 )) ] && break
    sleep 0.1
done
[ $(( total - background )) -gt $(( lw * lh / 3 )) ] || fail "the load window does not show: $(head -n 4 "$work/stats.txt")"

# A damaged save (its game.sav cut short inside the party) is refused whole: a message, the
# line naming the section, nothing restored, and the game as it was played.
damaged=$(grep '^(demo) row loadWndList [0-9]* damaged.sav$' "$work/out.txt" | tail -n 1 | cut -d' ' -f4)
[ -n "$damaged" ] || fail "the load list does not hold the damaged save"
click_row loadWndList "$damaged"
wait_for_line '^(demo) chosen damaged$' "a click on the damaged row did not choose it"
click_widget loadWndLoadBtn
wait_for_line '^Refusing save game damaged: its Party section is damaged$' "the damaged save was not refused by its section"
wait_for_line '^(demo) message Sorry, this save file cannot be read\.$' "no message about the damaged save"
grep -q '^Game restored!$' "$work/out.txt" && fail "the damaged save was reported restored"
xdotool key F10
wait_for_line '^(demo) values ' "no values line"
values=$(grep '^(demo) values ' "$work/out.txt" | tail -n 1)
[ "$values" = "(demo) values marker 99 turn 40 year 1510" ] || fail "the damaged save changed the game: $values"
click_widget messageOkay
wait_for_line '^(demo) closed message$' "the message did not close"
# The load window again, for the good saves.
end=$((SECONDS + E2E_WAIT)); while before "$end"; do
    [ "$(grep -c '^(demo) opened loadWnd ' "$work/out.txt")" -ge 2 ] && break
    xdotool key F9
    sleep 0.5
done
[ "$(grep -c '^(demo) opened loadWnd ' "$work/out.txt")" -ge 2 ] || fail "the load window did not open again"
sleep 0.5

# Choose the other save, then the typed one, by clicks on their rows.
click_row loadWndList "$older"
wait_for_line '^(demo) chosen older$' "a click on the older row did not choose it"
click_row loadWndList "$row"
end=$((SECONDS + E2E_WAIT)); while before "$end"; do
    [ "$(grep '^(demo) chosen ' "$work/out.txt" | tail -n 1)" = "(demo) chosen Cove_7" ] && break
    sleep 0.1
done
[ "$(grep '^(demo) chosen ' "$work/out.txt" | tail -n 1)" = "(demo) chosen Cove_7" ] || fail "a click on the new row did not choose it"
click_widget loadWndLoadBtn
wait_for_line '^(demo) loaded ' "the save was not loaded"
grep -q '^(demo) closed loadWnd$' "$work/out.txt" || fail "the load window stayed"
grep -q '^Game restored!$' "$work/out.txt" || fail "no restored line"
loaded=$(grep '^(demo) loaded ' "$work/out.txt" | tail -n 1)
[ "$loaded" = "(demo) loaded marker 41 turn 17 year 1502" ] || fail "loaded the wrong game: $loaded"

close_window
grep -q '^(demo) closed$' "$work/out.txt" || fail "no closing line"
echo "saves x$scale: ok"

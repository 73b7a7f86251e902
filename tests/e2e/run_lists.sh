#!/usr/bin/env bash
# Starts the list demo at a UI scale and drives it through xdotool: a double click on a list
# row, a click on a table row, the check box, typing into the text field, and a menu opened
# from its title with an entry chosen. Checks the events that reached the script handler
# through the GUI, then closes it.
#   run_lists.sh SCALE DEMO XCLOSE DATA
set -euo pipefail
scale="$1"; demo="$2"; xclose="$3"; data="$4"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_steps.sh"
begin_run "lists x$scale" '^(SpriteManager)'

ln -s "$data" "$work/data"
start_program "$demo" "$scale" 300

wait_for_window "Derorariv lists" "^(demo) title"
read -r _ _ lx ly lw lh _ rowh < <(grep '^(demo) list' "$work/out.txt")
read -r _ _ tx ty tw th < <(grep '^(demo) table' "$work/out.txt")
read -r _ _ cx cy cw ch < <(grep '^(demo) check' "$work/out.txt")
read -r _ _ fx fy fw fh < <(grep '^(demo) field' "$work/out.txt")
read -r _ _ mx my mw mh < <(grep '^(demo) title' "$work/out.txt")
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
wait_for_frame

events() { grep '^(demo) event' "$work/out.txt" | sed 's/^(demo) //' || true; }
move() { xdotool mousemove --window "$win" "$1" "$2"; sleep 0.2; }
click_at() { move "$1" "$2"; xdotool click 1; sleep 0.4; }
expect_new() { # count of event lines before, expected new lines (one per argument)
    local before="$1"; shift
    local got
    got=$(events | tail -n +"$((before + 1))")
    local want
    want=$(printf '%s\n' "$@")
    [ "$got" = "$want" ] || fail "expected events [$want], got [$got]"
}

# A double click on the list's second row: pressed, selected, pressed, double-clicked.
n=$(events | wc -l)
move $((lx + 10)) $((ly + rowh + rowh / 2))
xdotool click --repeat 2 --delay 120 1
sleep 0.5
list_id=$(events | tail -n 1 | awk '{print $5}')
expect_new "$n" "event 3 from widget $list_id param 1" "event 4 from widget $list_id param 1" \
    "event 3 from widget $list_id param 1" "event 5 from widget $list_id param 1"

# A row of the table's second column: the press, then the table's activation.
n=$(events | wc -l)
click_at $((tx + 10)) $((ty + 2 * rowh + rowh / 2))
table_line=$(events | tail -n 1)
case "$table_line" in "event 17 from widget "*" param 2") ;; *) fail "table release sent [$table_line]";; esac
[ "$(events | tail -n +"$((n + 1))" | head -n 1 | awk '{print $2, $NF}')" = "3 2" ] || fail "no row press before the activation"

# The check box, clicked on its label.
n=$(events | wc -l)
click_at $((cx + cw - 2)) $((cy + ch / 2))
[ "$(events | tail -n +"$((n + 1))" | awk '{print $2, $NF}')" = "8 -1" ] || fail "the check box did not toggle once"

# Typing into the field: the typed keys are hidden from whoever comes after it.
click_at $((fx + 5)) $((fy + fh / 2))
xdotool type --delay 80 "ab1"
sleep 0.4
grep -q '^(demo) text \[ab1\]$' "$work/out.txt" || fail "typed text did not arrive"
xdotool key BackSpace
sleep 0.4
grep -q '^(demo) text \[ab\]$' "$work/out.txt" || fail "BackSpace did not remove the last character"
grep -q '^(demo) key 101 after the widgets' "$work/out.txt" || fail "a typed key reached the receivers after the field"
grep -q '^(demo) key 59 after the widgets' "$work/out.txt" || fail "BackSpace did not reach the receivers unchanged"

# The menu: its title opens it, an entry is chosen, a release outside dismisses it.
n=$(events | wc -l)
click_at $((mx + mw / 2)) $((my + mh / 2))
# The GUI opens the menu itself: the title's click goes no further.
[ "$(events | wc -l)" = "$n" ] || fail "the menu title's click reached the script"
n=$(events | wc -l)
click_at $((mx + 6 * scale)) $((my + 14 * scale + scale + rowh + rowh / 2))
[ "$(events | tail -n +"$((n + 1))" | awk '{print $2, $NF}' | tr '\n' ' ')" = "3 1 6 1 " ] || fail "choosing an entry"
n=$(events | wc -l)
click_at $((lx + lw / 2)) $((ly + lh + 20 * scale))
[ "$(events | tail -n +"$((n + 1))" | awk '{print $2}' | head -n 1)" = "9" ] || fail "a release outside did not dismiss the menu"

close_window
grep -q '^(demo) closed' "$work/out.txt" || fail "no closing line"
echo "lists x$scale: ok"

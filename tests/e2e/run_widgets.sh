#!/usr/bin/env bash
# Starts the widget demo at a UI scale, clicks its text button and a text through xdotool,
# checks the events it printed and a screenshot, and closes it like a player.
#   run_widgets.sh SCALE DEMO XCLOSE DATA
set -euo pipefail
scale="$1"; demo="$2"; xclose="$3"; data="$4"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_steps.sh"
begin_run "widgets x$scale"

mkdir -p "$work/data/gui"
[ -d "$data/gui/fonts" ] && cp -r "$data/gui/fonts" "$work/data/gui/fonts"
start_program "$demo" "$scale" 300

wait_for_window "Derorariv widgets" "^(demo) button"
read -r _ _ bx by bw bh < <(grep '^(demo) button' "$work/out.txt")
wait_for_frame

# Press and release on the button: one click event (type 1).
click_and_wait $((bx + bw / 2)) $((by + bh / 2)) '^(demo) event 1 '
grep -q '^(demo) event 1 from widget ' "$work/out.txt" || fail "the button click sent no event"
[ "$(grep -c '^(demo) event 1 ' "$work/out.txt")" = 1 ] || fail "one click sent more than one event"
# A click beside the button, on empty window space, sends nothing.
click_and_wait $((bx + bw + 2 * scale)) $((by + bh / 2))
[ "$(grep -c '^(demo) event' "$work/out.txt")" = 1 ] || fail "a click on empty space sent an event"

xwd -silent -id "$win" > "$work/shot.xwd" || fail "screenshot failed"
python3 "$here/xwdstats.py" "$work/shot.xwd" > "$work/stats.txt"
size=$(head -n 1 "$work/stats.txt")
[ "$size" = "$((200 * scale))x$((150 * scale))" ] || fail "window is $size"
colours=$(($(wc -l < "$work/stats.txt") - 1))
[ "$colours" -ge 4 ] || fail "only $colours colours on screen"
grep -q '^44,40,36 ' "$work/stats.txt" || fail "no palette background"
grep -q '^232,221,194 ' "$work/stats.txt" || fail "no text or border in palette colour 0"

close_window
grep -q '^(demo) closed' "$work/out.txt" || fail "no closing line"
echo "widgets x$scale: ok"

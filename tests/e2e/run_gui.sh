#!/usr/bin/env bash
# Starts the GUI demo, clicks its button through xdotool and checks that the click reached the
# script handler, which closed the window; a second click on the same place reaches nothing.
#   run_gui.sh DEMO XCLOSE DATA
set -euo pipefail
demo="$1"; xclose="$2"; data="$3"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_steps.sh"
begin_run "gui"

start_demo_with_fonts "$demo" "$data" 300

wait_for_window "Derorariv GUI" '^(demo) button'
read -r _ _ bx by bw bh < <(grep '^(demo) button' "$work/out.txt")
wait_for_frame

click_and_wait $((bx + bw / 2)) $((by + bh / 2)) '^(script) window closed'
grep -q '^(script) click on the button: true' "$work/out.txt" || fail "the click did not reach the script"
grep -q '^(script) window closed: true' "$work/out.txt" || fail "the window was not closed"
click_and_wait $((bx + bw / 2)) $((by + bh / 2))
[ "$(grep -c '^(script) click' "$work/out.txt")" = 1 ] || fail "a closed window's button was clicked"

close_window
grep -q '^(demo) closed' "$work/out.txt" || fail "no closing line"
echo "gui: ok"

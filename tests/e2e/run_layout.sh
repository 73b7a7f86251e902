#!/usr/bin/env bash
# Starts the layout demo at a UI scale: the window of the layout file must show (screenshot),
# a click on its plain button reaches the game, a click on its close button closes it through
# the file's close binding, and then the screen is empty again.
#   run_layout.sh SCALE DEMO XCLOSE DATA LAYOUT
set -euo pipefail
scale="$1"; demo="$2"; xclose="$3"; data="$4"; layout="$5"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_steps.sh"
begin_run "layout x$scale"

mkdir -p "$work/data/interfaces"
[ -d "$data/gui" ] && cp -r "$data/gui" "$work/data/gui"
cp "$layout" "$work/data/interfaces/layout_demo.gui"
start_program "$demo" "$scale" 300

wait_for_window "Derorariv layout" '^(demo) demoCloseBtn'
grep -q '^(demo) list rows 8$' "$work/out.txt" || fail "the list was not filled"
read -r _ _ wx wy ww wh < <(grep '^(demo) layoutDemoWnd ' "$work/out.txt")
[ "$ww" = $((240 * scale)) ] && [ "$wh" = $((170 * scale)) ] || fail "the window is ${ww}x${wh}"
# Centred horizontally in the 320-wide screen.
[ "$wx" = $(( (320 * scale - 240 * scale) / 2 )) ] || fail "the window is not centred: x $wx"
wait_for_frame

# Shows how many pixels of the screenshot are not the background colour.
foreground() {
    xwd -silent -id "$win" > "$work/shot.xwd" || fail "screenshot failed"
    python3 "$here/xwdstats.py" "$work/shot.xwd" > "$work/stats.txt"
    [ "$(head -n 1 "$work/stats.txt")" = "$((320 * scale))x$((240 * scale))" ] || fail "screen is $(head -n 1 "$work/stats.txt")"
    local total background
    total=$(( 320 * scale * 240 * scale ))
    background=$(sed -n 2p "$work/stats.txt" | cut -d' ' -f2)
    echo $(( total - background ))
}
shown=$(foreground)
colours=$(( $(wc -l < "$work/stats.txt") - 1 ))
# The window covers about half the screen: its frame, texts, list and buttons draw in several
# palette colours.
[ "$shown" -gt $(( 240 * 170 * scale * scale / 3 )) ] || fail "only $shown pixels of the window show"
[ "$colours" -ge 3 ] || fail "the window shows in $colours colours"

read -r _ _ ox oy ow oh < <(grep '^(demo) demoOtherBtn ' "$work/out.txt")
click_and_wait $((ox + ow / 2)) $((oy + oh / 2)) '^(demo) button clicked demoOtherBtn'
grep -q '^(demo) button clicked demoOtherBtn' "$work/out.txt" || fail "the plain button's click did not arrive"
grep -q '^(demo) window closed' "$work/out.txt" && fail "the plain button closed the window"

read -r _ _ cx cy cw ch < <(grep '^(demo) demoCloseBtn ' "$work/out.txt")
click_and_wait $((cx + cw / 2)) $((cy + ch / 2)) '^(demo) window closed layoutDemoWnd'
grep -q '^(demo) window closed layoutDemoWnd' "$work/out.txt" || fail "the close binding did not close the window"
end=$((SECONDS + E2E_WAIT)); while before "$end" && [ "$(foreground)" -ge 10 ]; do sleep 0.1; done
[ "$(foreground)" -lt 10 ] || fail "the closed window still shows"

close_window
grep -q '^(demo) closed' "$work/out.txt" || fail "no closing line"
echo "layout x$scale: ok"
